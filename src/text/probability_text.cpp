#include "text/probability_text.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace strategy_batch {
namespace {

// 10^(5 - x) for a decimal exponent x from 0 down to -4: the scale that
// makes the six digits of a value of that decade its integer part.
std::uint64_t six_digit_scale(int exponent) {
  constexpr std::uint64_t kScales[] = {100000, 1000000, 10000000, 100000000, 1000000000};
  return kScales[-exponent];
}

// "0.", then -exponent - 1 zeros: the text before the digits of a value of
// the decade of `exponent`, from -1 down to -4, and its length.
constexpr unsigned decade_prefix_length(int exponent) {
  return static_cast<unsigned>(1 - exponent);
}
static_assert(decade_prefix_length(-4) + 6 <= kLongestDecadeText,
              "the longest kept decade's text must fit kLongestDecadeText");
std::uint64_t decade_prefix(int exponent) {
  return 0x3030302E30ULL & ((std::uint64_t{1} << (8 * decade_prefix_length(exponent))) - 1);
}

// A text that keeps no digits: std::to_chars with a precision writes what
// printf's %g writes in the "C" locale, whatever the global locale is. The
// longest such text, "-2.22507e-308", leaves room for the newline.
KeptText spelled_by_to_chars(double value) {
  char text[kToCharsRoom + 1];
  const std::to_chars_result result =
      std::to_chars(text, text + kToCharsRoom, value, std::chars_format::general, 6);
  *result.ptr = '\n';
  KeptText spelled;
  spelled.text = split_text(chunk_from_text(text, static_cast<std::size_t>(result.ptr + 1 - text)));
  return spelled;
}

// A text of the decade of `exponent` (-1 to -4), its digits still to come.
KeptText in_decade(int exponent) {
  KeptText kept;
  kept.decade_scale = six_digit_scale(exponent);
  if (exponent > -4) {
    kept.fast_scale = static_cast<double>(kept.decade_scale);
  }
  kept.text.head = decade_prefix(exponent);
  kept.text.tail_offset = decade_prefix_length(exponent);
  return kept;
}

}  // namespace

KeptText spell_afresh(double value) {
  if (!(value >= 0x1p-12 && value < 1.0)) {
    // 0, 1, the values below 2^-12, the residues and anything outside
    // [0, 1], spelled on their own each time.
    return spelled_by_to_chars(value);
  }
  const int exponent = decimal_exponent(value);
  KeptText spelled = in_decade(exponent);
  const std::uint32_t digits = round_in_decade(spelled.decade_scale, value);
  if (digits != 1000000) {
    write_six_digits(spelled, digits);
    return spelled;
  }
  // The digits carried into the next decade (0.09999996 gives 0.1), or up
  // to 1, which keeps no decade. Their value may lie in the decade below;
  // round_in_decade sends it back here.
  return exponent == -1 ? spelled_by_to_chars(1.0) : text_of_digits(100000, exponent + 1);
}

KeptText text_of_digits(std::uint32_t digits, int exponent) {
  KeptText kept = in_decade(exponent);
  write_six_digits(kept, digits);
  return kept;
}

}  // namespace strategy_batch
