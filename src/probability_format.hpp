// The exact rounding of a probability in [1e-4, 1] to the six significant
// digits that "%g" writes, and the digits as text: trailing zeros removed,
// behind the "0." and zeros of their decade.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace strategy_batch {

// The values that round_to_six_digits takes. 1e-4 is the double nearest it,
// which lies above the real 10^-4: such a value is never below 10^-4, so
// %g writes it in plain notation, and it is normal.
inline bool in_six_digit_range(double value) { return value >= 1e-4 && value <= 1.0; }

// A value rounded to six significant digits: digits * 10^(exponent - 5),
// digits in [10^5, 10^6), exponent in [-4, 0] (and 1 is 100000, 0).
struct SixDigits {
  std::uint32_t digits;
  int exponent;
};

// `high` plus the fraction `low` / 2^64, rounded to the nearest integer,
// ties to even, as the C library rounds: up when the fraction is above one
// half (its top bit set and any bit below it), or exactly one half (the top
// bit alone) and `high` is odd; else down.
inline std::uint64_t round_half_to_even(std::uint64_t high, std::uint64_t low) {
  const std::uint64_t half = low >> 63;
  const auto rest = static_cast<std::uint64_t>((low << 1) != 0);
  return high + (half & (rest | (high & 1)));
}

// Rounds to nearest, ties to even, decided on the exact binary value as the
// C library decides it. Precondition: in_six_digit_range(value).
SixDigits round_to_six_digits(double value);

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

// The digits of a digit text without their trailing zeros, followed by the
// character `end_byte` unless that is 0, as one word of text.
struct DigitLine {
  std::uint64_t text;
  unsigned length;
};

inline DigitLine trimmed_digits(std::uint64_t digit_text, std::uint64_t end_byte) {
  // As digit values the trailing zero digits and the two empty bytes above
  // them are zero bytes, and the first digit never is.
  const std::uint64_t digit_values = digit_text - 0x0000303030303030ULL;
  const auto digit_count = static_cast<unsigned>(8 - std::countl_zero(digit_values) / 8);
  return {(digit_text & ((std::uint64_t{1} << (8 * digit_count)) - 1)) |
              (end_byte << (8 * digit_count)),
          digit_count + (end_byte != 0 ? 1U : 0U)};
}

// "0.", then -exponent - 1 zeros: the text before the digits of a value of
// the decade of `exponent`, from -1 down to -4, and its length.
inline unsigned decade_prefix_length(int exponent) { return static_cast<unsigned>(1 - exponent); }
inline std::uint64_t decade_prefix(int exponent) {
  return 0x3030302E30ULL & ((std::uint64_t{1} << (8 * decade_prefix_length(exponent))) - 1);
}

}  // namespace strategy_batch
