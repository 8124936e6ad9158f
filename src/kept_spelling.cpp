#include "kept_spelling.hpp"

namespace strategy_batch {

KeptSpelling spelling_of(double value) {
  KeptSpelling kept;
  if (!in_six_digit_range(value)) {
    // 0, and the few values below 1e-4: spelled on their own each time.
    kept.text = append_char(probability_chunk(value), '\n');
    return kept;
  }
  return kept_digits(round_to_six_digits(value));
}

KeptSpelling kept_digits(SixDigits rounded) {
  KeptSpelling kept;
  // Digits that carried up into the next decade (0.09999996 gives 0.1) may
  // belong to a value of the decade below; round_in_decade sends such a
  // value back here. 1 has no decade in [2^-12, 1).
  kept.decade_scale = rounded.exponent < 0 ? six_digit_scale(rounded.exponent) : 0;
  kept.exponent = rounded.exponent;
  kept.digits = rounded.digits;
  kept.digit_text = six_digit_text(rounded.digits);
  kept.text = six_digit_chunk_from_text(kept.digit_text, kept.exponent, '\n');
  return kept;
}

}  // namespace strategy_batch
