#include "strategy_file.hpp"

#include <charconv>
#include <streambuf>

#include "probability_format.hpp"

namespace strategy_batch {

TextChunk label_text(std::int32_t card) {
  TextChunk label;
  char* const begin = label.bytes.data();
  const std::to_chars_result result = std::to_chars(begin, begin + label.bytes.size(), card);
  label.length = static_cast<std::size_t>(result.ptr - begin);
  return label;
}

TextChunk probability_text(double probability) {
  TextChunk text;
  char* const begin = text.bytes.data();
  text.length = static_cast<std::size_t>(format_probability(begin, probability) - begin);
  return text;
}

void write_card_block(std::ostream& out, std::int32_t card,
                      const std::optional<CardProbabilities>& probabilities, bool last) {
  std::array<char, kMaxBlockLength + kCopySlack> block;
  const TextChunk label = label_text(card);
  char* end = nullptr;
  if (probabilities) {
    const ProbabilityTexts texts{probability_text(probabilities->check_fold_prob),
                                 probability_text(probabilities->bet_call_prob)};
    end = append_card_block(block.data(), label, &texts, last);
  } else {
    end = append_card_block(block.data(), label, nullptr, last);
  }
  out.write(block.data(), end - block.data());
}

}  // namespace strategy_batch
