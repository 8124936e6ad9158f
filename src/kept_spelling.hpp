// The spelled text of a probability that moves by small steps in one
// direction, kept from value to value while the value still rounds to the
// same six digits, so that most values need no spelling at all.
#pragma once

#include <cstdint>

#include "probability_format.hpp"
#include "text_chunk.hpp"

namespace strategy_batch {

// Which way the values of a sequence move. A bound at 0 or 1 lies the same
// way as the values it bounds, so bounded values keep to it.
enum class Motion { falling, rising };

// How long the current text holds: while the value stays on the near side
// of `limit`, the last double, in the direction of motion, that is spelled
// the same way. When `limit` is the exact bound of `digits`, the next text
// is usually that of the neighbouring digits, which needs no rounding.
struct KeptSpelling {
  double step;  // the size of a move, which decides whether keeping pays
  double limit;
  SixDigits digits;
  std::uint64_t digit_text;  // six_digit_text(digits.digits)
  bool bounded;
};

// Spells `value`, which has just passed `kept.limit`, into `text` with a
// newline after it, and moves `kept` on. The text is written in place,
// word by word, so a block builder reads it back without a stall.
template <Motion kMotion>
void respell(KeptSpelling& kept, TextChunk& text, double value);

// The first value of a sequence whose values move by `step` at most.
template <Motion kMotion>
KeptSpelling start_spelling(TextChunk& text, double value, double step) {
  KeptSpelling kept{step, value, {}, 0, false};
  respell<kMotion>(kept, text, value);
  return kept;
}

// Each next value: `text` stays as it is while `value` is within the limit.
template <Motion kMotion>
inline void spell_kept(KeptSpelling& kept, TextChunk& text, double value) {
  if (kMotion == Motion::rising ? value > kept.limit : value < kept.limit) {
    respell<kMotion>(kept, text, value);
  }
}

}  // namespace strategy_batch
