#include "kept_spelling.hpp"

namespace strategy_batch {

KeptSpelling spelling_of(double value) {
  if (!in_six_digit_range(value)) {
    // 0, and the few values below 1e-4: spelled on their own each time.
    KeptSpelling kept;
    kept.text = split_text(append_char(probability_chunk(value), '\n'));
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
