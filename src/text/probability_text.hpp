// The text of a probability as "%g" writes it: six significant digits,
// trailing zeros removed, the newline that ends its lines after it. A
// probability that moves by small steps keeps its text from value to value
// while the value still rounds to the same six digits, and changes only its
// last two digits when only those move. Everything the writers need to
// spell a probability lives here; the 128-bit products are wide_integer's.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "text/text_chunk.hpp"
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

// A probability's text, followed by the newline that ends its lines, and
// what a next value needs to keep it: the six digits it spells and their
// decade. Values in [2^-12, 1) are rounded in their decade in integers
// (round_in_decade); every other value is spelled by std::to_chars, and its
// text keeps no digits, so that the next value is spelled afresh too.
struct ProbabilityText {
  // In a kept decade, the head holds "0." and the decade's zeros, and the
  // tail the digits and the newline.
  SplitText text;
  // 10^(5 - x) for the decade [10^x, 10^(x+1)) of the digits, or 0 when the
  // text keeps no digits (0, 1, a value below 2^-12, a tiny residue).
  std::uint64_t decade_scale = 0;
  // The six digits, or kNoDigits, which no value rounds to, for a text that
  // keeps none.
  std::uint32_t digits = kNoDigits;
  // The last two digits' value, and the first four digits as text.
  std::uint64_t last_pair = 0;
  std::uint64_t leading_text = 0;

  static constexpr std::uint32_t kNoDigits = 0xFFFFFFFF;
};

// The text of any value, spelled without a text before it. Returned by
// value, so that the compiler may keep a writer's texts in registers.
ProbabilityText spell_afresh(double value);

// The text of the six digits `digits` in the decade of `exponent` (-1 to
// -4), kept for the values that round to them.
ProbabilityText spell_digits(std::uint32_t digits, int exponent);

// The six digits of `value` rounded in the text's decade, exactly: in
// [100000, 999999], or 1000000 when they carry into the next decade, or 0
// when the value lies outside that decade or outside [2^-12, 1).
//
// The caller's value is m * 2^-s with its significand m; value * 2^64 is
// an integer below 2^64 exactly when the value is in [2^-12, 1). Times
// 10^(5 - x), the high word of the product is the integer part of
// value * 10^(5 - x), six digits when the value is in the decade of
// exponent x, and the low word is the fraction, which decides the rounding
// to nearest with ties to even, as the C library rounds.
inline std::uint32_t round_in_decade(const ProbabilityText& kept, double value) {
  // The shift up to value * 2^64 is 64 - s, 0 to 11 in [2^-12, 1). For any
  // other double (smaller, 0, 1 or more, negative) the unsigned difference
  // is above 11.
  const ExactBinary exact = exact_binary(value);
  const unsigned up = 64U - exact.shift;
  if (up > 11U) {
    return 0;
  }
  const UInt128 scaled = multiply(exact.significand << up, kept.decade_scale);
  if (scaled.high < 100000U || scaled.high > 999999U) {
    return 0;
  }
  return static_cast<std::uint32_t>(round_half_to_even(scaled.high, scaled.low));
}

// The end of a kept text after its first four digits, for each value of
// the last two: the pair without a trailing zero, then the newline, and the
// length of the whole tail that ends with it (the four digits, the pair and
// the newline). A pair of 00 takes off zeros among the first four digits as
// well and has no entry.
struct PairLine {
  std::uint32_t text;
  std::uint32_t tail_length;
};

inline constexpr std::array<PairLine, 100> kPairLines = [] {
  constexpr std::uint32_t kNewline = '\n';
  std::array<PairLine, 100> lines{};
  for (std::uint32_t pair = 1; pair < 100; ++pair) {
    const std::uint32_t tens = '0' + pair / 10;
    const std::uint32_t ones = '0' + pair % 10;
    lines[pair] = pair % 10 != 0 ? PairLine{tens | (ones << 8) | (kNewline << 16), 7}
                                 : PairLine{tens | (kNewline << 8), 6};
  }
  return lines;
}();

// Spells all six `digits` of the kept decade, from the table of digit pairs.
inline void spell_all_digits(ProbabilityText& kept, std::uint32_t digits) {
  const std::uint64_t digit_text = six_digit_text(digits);
  const DigitLine line = digit_line(digit_text);
  kept.digits = digits;
  kept.last_pair = digits % 100;
  kept.leading_text = digit_text & 0xFFFFFFFF;
  kept.text.tail = line.text;
  kept.text.length = kept.text.tail_offset + line.length;
}

// Takes on the text of `digits`, which lie in the kept decade and differ
// from the kept ones. While only the last two digits change and they are
// not 00, as at a step of a few units for most cards, the text keeps its
// first four digits and takes the end of its tail from the table of pairs.
// Anything else spells all six.
inline void change_digits(ProbabilityText& kept, std::uint32_t digits) {
  // Wraps around below zero, so a falling value takes the same addition as
  // a rising one, and a pair below 00 reads as far above 99.
  const std::uint64_t last_pair = kept.last_pair + (std::uint64_t{digits} - kept.digits);
  if (last_pair < 1 || last_pair > 99) {
    spell_all_digits(kept, digits);
    return;
  }
  const PairLine line = kPairLines[static_cast<std::size_t>(last_pair)];
  kept.digits = digits;
  kept.last_pair = last_pair;
  kept.text.tail = kept.leading_text | (std::uint64_t{line.text} << 32);
  kept.text.length = kept.text.tail_offset + line.tail_length;
}

// Brings the text up to `value`, the next value of a probability: it stays
// as it is while the value rounds to the same digits.
inline void update_text(ProbabilityText& kept, double value) {
  const std::uint32_t digits = round_in_decade(kept, value);
  if (digits == kept.digits) {
    return;
  }
  // 0 is outside the decade; 1000000 has carried into the next one.
  if (digits != 0 && digits != 1000000) {
    change_digits(kept, digits);
    return;
  }
  kept = spell_afresh(value);
}

}  // namespace strategy_batch
