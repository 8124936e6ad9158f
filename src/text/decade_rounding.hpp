// Rounding a probability to the six significant digits of its decade, as
// "%g" rounds: to nearest, ties to even. Two routes give the same digits:
// the exact one, in 128-bit integers, and in front of it a fast one in
// binary64 arithmetic, which declines the values it cannot be sure of.
#pragma once

#include <bit>
#include <cstdint>

#include "text/wide_integer.hpp"

namespace strategy_batch {

// Decimal exponent of `value`, floor(log10(value)), for value in [1e-4, 1].
// The comparisons are exact: each of the doubles 0.1, 0.01 and 0.001 lies a
// little above the power of ten it stands for, so a double is at least the
// real 10^-k exactly when it is at least the double nearest 10^-k.
inline int decimal_exponent(double value) {
  if (value >= 0.1) {
    return value >= 1.0 ? 0 : -1;
  }
  if (value >= 0.01) {
    return -2;
  }
  return value >= 0.001 ? -3 : -4;
}

// `high` plus the fraction `low` / 2^64, rounded to the nearest integer,
// ties to even, as the C library rounds: up when the fraction is above one
// half (its top bit set and any bit below it), or exactly one half (the top
// bit alone) and `high` is odd; else down.
inline std::uint64_t round_half_to_even(std::uint64_t high, std::uint64_t low) {
  const std::uint64_t half = low >> 63;
  const auto rest = static_cast<std::uint64_t>((low << 1) != 0);
  return high + (half & (rest | (high & 1)));
}

// A positive normal double as significand * 2^-shift exactly, with its
// 53-bit significand (the hidden bit included). Any other double gets
// fields too, read from its bits alone, and round_in_decade relies on them:
// the shift is 1075 less the sign and exponent bits taken together, so it
// is 1075 for 0 and the subnormals and wraps around to above 2^31 for a
// negative value, an infinity or a NaN.
struct ExactBinary {
  std::uint64_t significand;
  unsigned shift;
};

inline ExactBinary exact_binary(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return {(bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52),
          static_cast<unsigned>(1075 - static_cast<int>(bits >> 52))};
}

// The exact route: the six digits of `value` rounded in the decade whose
// scale is `decade_scale`, 10^(5 - x) for the decade [10^x, 10^(x+1)): in
// [100000, 999999], or 1000000 when they carry into the next decade, or 0
// when the value lies outside that decade or outside [2^-12, 1). It is the
// reference that the fast route is tested against, and its fallback.
//
// The caller's value is m * 2^-s with its significand m; value * 2^64 is
// an integer below 2^64 exactly when the value is in [2^-12, 1). Times
// 10^(5 - x), the high word of the product is the integer part of
// value * 10^(5 - x), six digits when the value is in the decade of
// exponent x, and the low word is the fraction, which decides the rounding
// to nearest with ties to even, as the C library rounds.
inline std::uint32_t round_in_decade(std::uint64_t decade_scale, double value) {
  // The shift up to value * 2^64 is 64 - s, 0 to 11 in [2^-12, 1). For any
  // other double (smaller, 0, 1 or more, negative) the unsigned difference
  // is above 11.
  const ExactBinary exact = exact_binary(value);
  const unsigned up = 64U - exact.shift;
  if (up > 11U) {
    return 0;
  }
  const UInt128 scaled = multiply(exact.significand << up, decade_scale);
  if (scaled.high < 100000U || scaled.high > 999999U) {
    return 0;
  }
  return static_cast<std::uint32_t>(round_half_to_even(scaled.high, scaled.low));
}

// What the fast route gives when it declines; no value rounds to it.
inline constexpr std::uint32_t kDeclined = 0;

// The fast route: the six digits of `value` rounded in the decade whose
// scale is `fast_scale` (10^(5 - x) as a double, for x of -1 to -3), or
// kDeclined. When it does not decline, its digits are those of the exact
// route, in [100001, 999999].
//
// Why. Let v = value * fast_scale, the real product. The sum
//   y = fl(fl(v) + (2^20 + 1/2))
// lies in [2^20, 2^21) for v in [0, 1048575.5), where a double's last place
// is worth 2^-32, a unit here. Its bits 32 to 51 are floor(y) - 2^20, the
// digits of v rounded half up; its low 32 bits, L, are the fraction of y
// itself, the computed sum, in units. The product is below 2^20, so fl(v)
// is off by at most 2^-34, a quarter of a unit, and the sum by at most half
// a unit: y is within 3/4 of a unit of v + 1/2. The rounding point, where
// half up and half to even part, is a tie: v = k + 1/2, v + 1/2 a whole
// number. When L is not 0, y is no whole number and, lying on the grid of
// units, is at least a unit from any; v + 1/2, within 3/4 of a unit of y,
// lies strictly between the same two whole numbers as y: v is no tie, and
// half up is to nearest. Only L = 0 is declined: there
// v + 1/2 may lie either side of a whole number, or on it. Where v + 1/2 is
// within 1/4 of a unit of a whole number, L is 0; more than 3/4 of a unit
// away, it is not.
//
// The build forbids contraction (-ffp-contract=off), but the bound holds
// without it too. A fused multiply-add rounds once: y is within half a
// unit of v + 1/2. The x87 unit, with 64-bit significands, rounds the
// product within 2^-45 and the sum within 2^-44 (2^-13 and 2^-12 of a
// unit), then the stored double within half a unit more: together still
// below 3/4 of a unit. Only the sums of the probabilities need binary64
// arithmetic throughout, as strategy_writers.cpp checks (FLT_EVAL_METHOD).
//
// Declined as well: digits of 100000 or less, which may come from a value
// below the decade, whose text has a digit more; digits above 999999, the
// carry into the next decade and the values above it; anything for which y
// leaves [2^20, 2^21) (a negative value, a NaN). A scale of 0, as texts of
// the decade of 10^-4 and texts that keep no decade hold, gives digits of 0
// and so declines every value: there the exact route decides, and values
// below 2^-12 still reach std::to_chars.
inline std::uint32_t round_in_decade_fast(double fast_scale, double value) {
  const double shifted = value * fast_scale + 1048576.5;
  const auto bits = std::bit_cast<std::uint64_t>(shifted);
  // The sign, the exponent (1043 for [2^20, 2^21)) and the digits.
  const std::uint64_t whole = bits >> 32;
  constexpr std::uint64_t kLowest = (std::uint64_t{1043} << 20) + 100001;
  constexpr std::uint64_t kSpan = 999999 - 100001;
  const auto fraction = static_cast<std::uint32_t>(bits);
  if (whole - kLowest > kSpan || fraction == 0) {
    return kDeclined;
  }
  // In the window, the whole part less 2^20 is the exponent's bits away.
  return static_cast<std::uint32_t>(whole - (std::uint64_t{1043} << 20));
}

}  // namespace strategy_batch
