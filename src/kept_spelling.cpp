#include "kept_spelling.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace strategy_batch {

KeptSpelling spelling_of(double value) {
  if (!in_six_digit_range(value)) {
    // 0, the residues below 1e-4 and anything outside [0, 1], spelled on
    // their own each time. std::to_chars with a precision writes what
    // printf's %g writes in the "C" locale, whatever the global locale is;
    // the longest such text, "-2.22507e-308", leaves room for the newline.
    char text[kChunkCapacity];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 6);
    *result.ptr = '\n';
    KeptSpelling kept;
    kept.text = split_text(chunk_from_text(text, static_cast<std::size_t>(result.ptr + 1 - text)));
    return kept;
  }
  return kept_digits(round_to_six_digits(value));
}

KeptSpelling kept_digits(SixDigits rounded) {
  KeptSpelling kept;
  if (rounded.exponent == 0) {
    // 1 has no decade in [2^-12, 1).
    kept.text = split_text(chunk_from_text("1\n", 2));
    return kept;
  }
  // Digits that carried up into the next decade (0.09999996 gives 0.1) may
  // belong to a value of the decade below; round_in_decade sends such a
  // value back here.
  kept.decade_scale = six_digit_scale(rounded.exponent);
  kept.text.head = decade_prefix(rounded.exponent);
  kept.text.tail_offset = decade_prefix_length(rounded.exponent);
  respell_digits(kept, rounded.digits);
  return kept;
}

}  // namespace strategy_batch
