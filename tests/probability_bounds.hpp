// The doubles that round to the same six digits, found exactly, by a
// route of their own (a division and one exact comparison) rather than the
// rounding's. With snprintf as the judge of the bounds, the suites check
// that each spelling starts and ends at the right double. A rounding right
// at every bound is right everywhere only if it is also monotone, which
// the sampled suites test but do not prove.
#pragma once

#include <cstdint>

namespace strategy_batch {

// The smallest double that rounds to the six digits `digits` (100000 to
// 999999) at decimal exponent `exponent` (-4 to 0): digits * 10^(exponent - 5).
double lowest_double_rounding_to(std::uint32_t digits, int exponent);

// The largest double that rounds to those digits.
double highest_double_rounding_to(std::uint32_t digits, int exponent);

// The neighbours of a positive finite double.
double up(double value);
double down(double value);

}  // namespace strategy_batch
