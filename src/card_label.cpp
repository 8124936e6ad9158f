#include "card_label.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace strategy_batch {
namespace {

CardLabel label_of_text(const char* text, std::size_t length) {
  CardLabel label;
  label.text = chunk_from_text(text, length);
  const std::size_t last = length - 1;
  const std::uint64_t unit = std::uint64_t{1} << (8 * (last & 7));
  (last < 8 ? label.unit_low : label.unit_high) = unit;
  label.steps_to_nine = static_cast<unsigned>('9' - text[last]);
  return label;
}

}  // namespace

CardLabel card_label(std::int32_t card) {
  char text[kChunkCapacity];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, card);
  return label_of_text(text, static_cast<std::size_t>(result.ptr - text));
}

CardLabel carried_label(const CardLabel& label) {
  // The nines at the end turn to zeros and the digit before them goes up,
  // or a 1 goes in front when every digit was a 9.
  char digits[kChunkCapacity + 1] = {'1'};
  char* const text = digits + 1;
  store_chunk(text, label.text);
  std::size_t i = label.text.length;
  while (i > 0 && text[i - 1] == '9') {
    text[--i] = '0';
  }
  if (i > 0) {
    ++text[i - 1];
    return label_of_text(text, label.text.length);
  }
  return label_of_text(digits, label.text.length + 1);
}

}  // namespace strategy_batch
