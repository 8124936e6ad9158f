// The doubles that round to the same six digits, found exactly, by a
// route of their own (a division and one exact comparison) rather than the
// rounding's. Rounding is monotone, so a rounding that gives the right
// digits at both bounds of every spelling gives them for every double: the
// suites check exactly that, with snprintf as the judge of the bounds.
#pragma once

#include "probability_format.hpp"

namespace strategy_batch {

// The smallest double that round_to_six_digits takes to `rounded`.
double lowest_double_rounding_to(SixDigits rounded);

// The largest double that round_to_six_digits takes to `rounded`.
double highest_double_rounding_to(SixDigits rounded);

}  // namespace strategy_batch
