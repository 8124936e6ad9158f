/*
 * Spells a card's label and builds its block in a local array, so that the stream gets the whole
 * block in one write.
 */
#include "strategy_file.hpp"

#include <charconv>
#include <system_error>

namespace strategy_batch {

// The longest label, "-2147483648", takes 11 characters and fits the buffer, so the conversion's
// error code is not looked at.
TextChunk label_chunk(std::int32_t card) {
  char text[kChunkCapacity];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, card);
  return chunk_from_text(text, static_cast<std::size_t>(result.ptr - text));
}

void write_card_block(std::ostream& out, std::int32_t card,
                      const std::optional<CardProbabilities>& probabilities, bool last) {
  // Left uninitialised: only the bytes before `end` reach the stream, not the slack.
  std::array<char, kMaxBlockLength + kCopySlack> block;
  std::optional<ProbabilityTexts> texts;
  if (probabilities) {
    texts = probability_texts(*probabilities);
  }
  const char* const end =
      append_card_block(block.data(), label_chunk(card), texts ? &*texts : nullptr, last);
  out.write(block.data(), end - block.data());
}

}  // namespace strategy_batch
