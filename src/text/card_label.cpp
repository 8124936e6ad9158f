#include "text/card_label.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace strategy_batch {
namespace {

// One unit of the character at `index` of a text, as the two words hold it.
struct DigitUnit {
  std::uint64_t low;
  std::uint64_t high;
};

DigitUnit unit_at(std::size_t index) {
  const std::uint64_t unit = std::uint64_t{1} << (8 * (index & 7));
  return index < 8 ? DigitUnit{unit, 0} : DigitUnit{0, unit};
}

CardLabel label_of_text(const char* text, std::size_t length) {
  CardLabel label;
  label.text = chunk_from_text(text, length);
  const std::size_t last = length - 1;
  const DigitUnit unit = unit_at(last);
  label.unit_low = unit.low;
  label.unit_high = unit.high;
  label.steps_to_nine = static_cast<unsigned>('9' - text[last]);
  // A negative label is never counted up, and its sign is no digit.
  if (last > 0 && text[last - 1] >= '0' && text[last - 1] <= '9') {
    const DigitUnit before = unit_at(last - 1);
    // Modulo 2^64, as the words add: no byte borrows or carries, since the
    // 9 goes to 0 and the digit before, not a 9, goes up by one.
    label.carry_low = before.low - 9 * unit.low;
    label.carry_high = before.high - 9 * unit.high;
    label.carries_to_nine = static_cast<unsigned>('9' - text[last - 1]);
  }
  return label;
}

}  // namespace

CardLabel card_label(std::int32_t card) {
  char text[kMaxLabelLength];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, card);
  return label_of_text(text, static_cast<std::size_t>(result.ptr - text));
}

CardLabel carried_label(TextChunk label) {
  // The nines at the end turn to zeros and the digit before them goes up,
  // or a 1 goes in front when every digit was a 9.
  char digits[kChunkCapacity + 1] = {'1'};
  char* const text = digits + 1;
  store_chunk(text, label);
  std::size_t i = label.length;
  while (i > 0 && text[i - 1] == '9') {
    text[--i] = '0';
  }
  if (i > 0) {
    ++text[i - 1];
    return label_of_text(text, label.length);
  }
  return label_of_text(digits, label.length + 1);
}

}  // namespace strategy_batch
