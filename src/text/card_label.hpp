// A card label as text, counted up in place from card to card: the card
// walk adds one to a label with one addition to the words that hold its
// last digit, and when that digit is a 9 and the one before it is not, with
// one more that takes the 9 to 0 and the digit before up. Only a carry
// through two nines or more builds the label anew.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "text/text_chunk.hpp"

namespace strategy_batch {

// The characters of `value` in plain decimal, its sign included.
inline constexpr std::size_t decimal_width(std::int64_t value) {
  std::size_t width = value < 0 ? 2 : 1;
  for (value /= 10; value != 0; value /= 10) {
    ++width;
  }
  return width;
}

// The widest label of a card value: "-2147483648".
inline constexpr std::size_t kMaxLabelLength =
    std::max(decimal_width(std::numeric_limits<std::int32_t>::min()),
             decimal_width(std::numeric_limits<std::int32_t>::max()));
static_assert(kMaxLabelLength <= kChunkCapacity, "every card label must fit a text chunk");

struct CardLabel {
  TextChunk text;
  // One unit of the last digit's character in the words of the text.
  std::uint64_t unit_low = 0;
  std::uint64_t unit_high = 0;
  // How many more times the last digit goes up before it is 9.
  unsigned steps_to_nine = 0;
  // What a carry from the last digit into the one before adds to the words
  // (the last digit 9 to 0, the one before up by one), and how many more
  // such carries there are before that digit is 9; none for one digit.
  std::uint64_t carry_low = 0;
  std::uint64_t carry_high = 0;
  unsigned carries_to_nine = 0;
};

// The label of any card value, in plain decimal.
CardLabel card_label(std::int32_t card);

// The label one above a positive label's text that ends in 9, with a 9 or
// nothing before it: the carry that increment_label cannot make in place.
// It takes a copy of the text, so that the label's own address is never
// taken and the card walk may keep it in registers.
CardLabel carried_label(TextChunk label);

// Adds one to a label holding a positive decimal number.
inline void increment_label(CardLabel& label) {
  if (label.steps_to_nine != 0) {
    --label.steps_to_nine;
    label.text.low += label.unit_low;
    label.text.high += label.unit_high;
    return;
  }
  if (label.carries_to_nine != 0) {
    --label.carries_to_nine;
    label.steps_to_nine = 9;
    label.text.low += label.carry_low;
    label.text.high += label.carry_high;
    return;
  }
  label = carried_label(label.text);
}

}  // namespace strategy_batch
