#include "probability_format.hpp"

#include <bit>
#include <cstdint>

#include "wide_integer.hpp"

namespace strategy_batch {
namespace {

// Decimal exponent of `value`, floor(log10(value)), for value in [1e-4, 1].
// The comparisons are exact: each of the doubles 0.1, 0.01 and 0.001 lies a
// little above the power of ten it stands for, so a double is at least the
// real 10^-k exactly when it is at least the double nearest 10^-k.
int decimal_exponent(double value) {
  if (value >= 0.1) {
    return value >= 1.0 ? 0 : -1;
  }
  if (value >= 0.01) {
    return -2;
  }
  return value >= 0.001 ? -3 : -4;
}

}  // namespace

// The value is m * 2^-s exactly, with a 53-bit significand m and s in
// [52, 66]. Scaling by 10^(5 - x), x the decimal exponent, gives a number
// whose integer part has exactly six digits; m * 10^(5 - x) < 2^83, so the
// whole product is exact in 128 bits, and rounding to nearest with ties to
// even is decided on its exact bits below the binary point.
SixDigits round_to_six_digits(double value) {
  const auto [significand, shift] = exact_binary(value);

  int exponent = decimal_exponent(value);
  const int scale = 5 - exponent;
  const Wide scaled = multiply(significand, six_digit_scale(exponent));
  // The six digits and, below them, the bit worth one half. scaled < 2^83
  // and shift > 51, so a fixed shift by 51 leaves a 32-bit number and the
  // rest of the shift is a 64-bit one.
  const std::uint64_t top = shift_right(scaled, 51).low >> (shift - 52);
  const std::uint64_t half_bit = top & 1;
  // Whether anything is left below the half bit: the product has
  // ctz(m) + scale trailing zero bits, since 10^scale has scale of them.
  const auto trailing_zeros = static_cast<unsigned>(std::countr_zero(significand) + scale);
  const auto below_half = static_cast<std::uint64_t>(trailing_zeros < shift - 1);
  // The fraction as its top bit and whether any bit below it is set: all
  // that decides the rounding.
  std::uint64_t digits = round_half_to_even(top >> 1, (half_bit << 63) | below_half);
  // Rounding up may reach the next power of ten: 0.9999995 gives 1 and
  // 0.09999996 gives 0.1, whose exponent is one higher.
  if (digits == 1000000) {
    digits = 100000;
    ++exponent;
  }
  return {static_cast<std::uint32_t>(digits), exponent};
}

}  // namespace strategy_batch
