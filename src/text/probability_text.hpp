// The text of a probability as "%g" writes it: six significant digits,
// trailing zeros removed, the newline that ends its lines after it. A
// probability that moves by small steps keeps its text from value to value
// while the value still rounds to the same six digits, and changes only its
// last two digits when only those move. Everything the writers need to
// spell a probability lives here; the rounding to six digits is
// decade_rounding's.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "text/decade_rounding.hpp"
#include "text/text_chunk.hpp"

namespace strategy_batch {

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

// Room for std::to_chars in a text that keeps no digits: a chunk less the
// newline after it. The longest such text, "-2.22507e-308", takes 13.
inline constexpr std::size_t kToCharsRoom = kChunkCapacity - 1;
// The longest text of a kept decade: the prefix of the decade of 10^-4,
// "0.000", and six digits.
inline constexpr std::size_t kLongestDecadeText = 5 + 6;
// The longest text of a probability, with the newline after it.
inline constexpr std::size_t kLongestProbabilityText =
    std::max(kToCharsRoom, kLongestDecadeText) + 1;

// A probability's text, followed by the newline that ends its lines, and
// what a next value needs to keep it: the six digits it spells and their
// decade. Values in [2^-12, 1) are rounded in their decade
// (round_in_decade_fast, then round_in_decade where it declines); every
// other value is spelled by std::to_chars, and its text keeps no digits, so
// that the next value is spelled afresh too.
struct KeptText {
  // In a kept decade, the head holds "0." and the decade's zeros, and the
  // tail the digits and the newline.
  SplitText text;
  // 10^(5 - x) for the decade [10^x, 10^(x+1)) of the digits, or 0 when the
  // text keeps no digits (0, 1, a value below 2^-12, a tiny residue).
  std::uint64_t decade_scale = 0;
  // The same scale as a double for the fast route, in the decades that it
  // serves (10^-1 to 10^-3); else 0, which it declines.
  double fast_scale = 0;
  // The six digits less their last two (123400 for 123456), from which a
  // next value's digits tell its last two with one subtraction; and the
  // first four digits as text.
  std::uint64_t leading_digits = 0;
  std::uint64_t leading_text = 0;
};

// The text of any value, spelled without a text before it. Returned by
// value, so that the compiler may keep a writer's texts in registers.
KeptText spell_afresh(double value);

// The text of the six digits `digits` in the decade of `exponent` (-1 to
// -4), kept for the values that round to them.
KeptText text_of_digits(std::uint32_t digits, int exponent);

// The end of a kept text after its first four digits, for each value of
// the last two: the pair without a trailing zero, then the newline, as the
// high half of the tail's word; and the length of the whole tail that ends
// with it (the four digits, the pair and the newline). A pair of 00 takes
// off zeros among the first four digits as well and has no entry. Two
// arrays of words, so that a text takes both with two loads and no shift.
struct PairLines {
  std::array<std::uint64_t, 100> text;
  std::array<std::size_t, 100> tail_length;
};

inline constexpr PairLines kPairLines = [] {
  constexpr std::uint64_t kNewline = '\n';
  PairLines lines{};
  for (std::size_t pair = 1; pair < 100; ++pair) {
    const std::uint64_t tens = '0' + pair / 10;
    const std::uint64_t ones = '0' + pair % 10;
    const bool two_digits = pair % 10 != 0;
    lines.text[pair] = (two_digits ? tens | (ones << 8) | (kNewline << 16) : tens | (kNewline << 8))
                       << 32;
    lines.tail_length[pair] = two_digits ? 7 : 6;
  }
  return lines;
}();

// Spells all six `digits` of the kept decade, from the table of digit pairs.
inline void write_six_digits(KeptText& kept, std::uint32_t digits) {
  const std::uint64_t digit_text = six_digit_text(digits);
  const DigitLine line = digit_line(digit_text);
  kept.leading_digits = digits - digits % 100;
  kept.leading_text = digit_text & 0xFFFFFFFF;
  kept.text.tail = line.text;
  kept.text.length = kept.text.tail_offset + line.length;
}

// Takes on the text of `digits`, which lie in the kept decade. While only
// the last two digits change, or none, and they are not 00, as at a step of
// a few units for most cards, the text keeps its first four digits and
// takes the end of its tail from the table of pairs: the same few stores
// whether or not the digits moved, with no branch on it. Anything else
// spells all six.
inline void change_digits(KeptText& kept, std::uint32_t digits) {
  // Wraps around below zero: digits below the kept first four read as a
  // pair far above 99.
  const std::uint64_t last_pair = std::uint64_t{digits} - kept.leading_digits;
  if (last_pair < 1 || last_pair > 99) {
    write_six_digits(kept, digits);
    return;
  }
  const auto pair = static_cast<std::size_t>(last_pair);
  kept.text.tail = kept.leading_text | kPairLines.text[pair];
  kept.text.length = kept.text.tail_offset + kPairLines.tail_length[pair];
}

// Brings the text up to `value`, the next value of a probability. The fast
// route decides most values; where it declines, the exact route does.
inline void update_text(KeptText& kept, double value) {
  const std::uint32_t fast = round_in_decade_fast(kept.fast_scale, value);
  if (fast != kDeclined) {
    change_digits(kept, fast);
    return;
  }
  const std::uint32_t digits = round_in_decade(kept.decade_scale, value);
  // 0 is outside the decade, or no decade is kept; 1000000 has carried
  // into the next one.
  if (digits != 0 && digits != 1000000) {
    change_digits(kept, digits);
    return;
  }
  kept = spell_afresh(value);
}

}  // namespace strategy_batch
