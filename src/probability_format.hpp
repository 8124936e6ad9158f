// The parts of the six significant digits that "%g" writes of a probability
// below 1: its decade, the rounding of its scaled value, and the digits as
// text behind the "0." and zeros of their decade, trailing zeros removed.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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

// 10^(5 - x) for a decimal exponent x from 0 down to -4: the scale that
// makes the six digits of a value of that decade its integer part.
inline std::uint64_t six_digit_scale(int exponent) {
  constexpr std::uint64_t kScales[] = {100000, 1000000, 10000000, 100000000, 1000000000};
  return kScales[-exponent];
}

// "00" to "99", two characters per entry, as 16-bit words of text.
inline constexpr std::array<std::uint16_t, 100> kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned i = 0; i < 100; ++i) {
    pairs[i] = static_cast<std::uint16_t>((('0' + i % 10) << 8) | ('0' + i / 10));
  }
  return pairs;
}();

// The six digits as text in a word, the first digit in the lowest byte and
// the top two bytes zero. The three pairs are looked up independently of
// each other, which keeps the dependency chain short.
inline std::uint64_t six_digit_text(std::uint32_t digits) {
  return std::uint64_t{kDigitPairs[digits / 10000]} |
         (std::uint64_t{kDigitPairs[digits / 100 % 100]} << 16) |
         (std::uint64_t{kDigitPairs[digits % 100]} << 32);
}

// The digits of a digit text without their trailing zeros, then the
// newline that ends a probability's lines, as one word of text.
struct DigitLine {
  std::uint64_t text;
  unsigned length;
};

inline DigitLine digit_line(std::uint64_t digit_text) {
  // As digit values the trailing zero digits and the two empty bytes above
  // them are zero bytes, and the first digit never is.
  const std::uint64_t digit_values = digit_text - 0x0000303030303030ULL;
  const auto digit_count = static_cast<unsigned>(8 - std::countl_zero(digit_values) / 8);
  return {(digit_text & ((std::uint64_t{1} << (8 * digit_count)) - 1)) |
              (std::uint64_t{'\n'} << (8 * digit_count)),
          digit_count + 1};
}

// "0.", then -exponent - 1 zeros: the text before the digits of a value of
// the decade of `exponent`, from -1 down to -4, and its length.
inline unsigned decade_prefix_length(int exponent) { return static_cast<unsigned>(1 - exponent); }
inline std::uint64_t decade_prefix(int exponent) {
  return 0x3030302E30ULL & ((std::uint64_t{1} << (8 * decade_prefix_length(exponent))) - 1);
}

}  // namespace strategy_batch
