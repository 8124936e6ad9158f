// A card label as text, counted up in place from card to card: the card
// walk adds one to a label with one addition to the word that holds its
// last digit, and carries only when that digit is a 9.
#pragma once

#include <cstdint>

#include "text_chunk.hpp"

namespace strategy_batch {

struct CardLabel {
  TextChunk text;
  // One unit of the last digit's character in the words of the text.
  std::uint64_t unit_low = 0;
  std::uint64_t unit_high = 0;
  // How many more times the last digit goes up before it is 9.
  unsigned steps_to_nine = 0;
};

// The label of any card value, in plain decimal.
CardLabel card_label(std::int32_t card);

// The label one above a positive label whose last digit is 9.
CardLabel carried_label(const CardLabel& label);

// Adds one to a label holding a positive decimal number.
inline void increment_label(CardLabel& label) {
  if (label.steps_to_nine == 0) {
    label = carried_label(label);
    return;
  }
  --label.steps_to_nine;
  label.text.low += label.unit_low;
  label.text.high += label.unit_high;
}

}  // namespace strategy_batch
