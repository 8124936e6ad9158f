// The doubles that round to the same six digits, found exactly, by a
// route of their own (a division and one exact comparison) rather than the
// rounding's. With snprintf as the judge of the bounds, the suites check
// that each spelling starts and ends at the right double. A rounding right
// at every bound is right everywhere only if it is also monotone, which
// the sampled suites test but do not prove.
#pragma once

#include "probability_format.hpp"

namespace strategy_batch {

// The smallest double that round_to_six_digits takes to `rounded`.
double lowest_double_rounding_to(SixDigits rounded);

// The largest double that round_to_six_digits takes to `rounded`.
double highest_double_rounding_to(SixDigits rounded);

}  // namespace strategy_batch
