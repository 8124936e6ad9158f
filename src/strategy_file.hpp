// Layout of a strategy file: for each card value, four lines naming a
// decision point of the betting round, the action taken there and, in the
// linear mixed strategy, the probability of taking it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>

#include "probability_format.hpp"
#include "text_chunk.hpp"

namespace strategy_batch {

// Which of the block's two probabilities a line carries.
enum class LineProbability { check_fold, bet_call };

// Bytes a block builder may write past the end of the text it builds;
// every buffer that blocks are built in keeps this much room at its end.
inline constexpr std::size_t kCopySlack = 32;

struct Situation {
  // The text between the card label and the probability, followed by the
  // newline that ends a line without probability and zero-padded so that
  // it can be copied as fixed-size pieces.
  std::array<char, kCopySlack> text;
  // Length of the text without the newline.
  std::size_t length;
  LineProbability probability;
};

// The four decision points in the order their lines appear in a block:
// the opening decision, after the opponent checked, facing a bet, and
// facing a bet after having checked.
inline constexpr std::array<Situation, 4> kSituations = {{
    {{" open: check \n"}, 13, LineProbability::check_fold},
    {{" check: bet \n"}, 12, LineProbability::bet_call},
    {{" bet: call \n"}, 11, LineProbability::bet_call},
    {{" check-bet: fold \n"}, 17, LineProbability::check_fold},
}};

// The two probabilities of a block of the linear mixed strategy.
struct CardProbabilities {
  double check_fold_prob;
  double bet_call_prob;
};

// The same two probabilities, each spelled out once for its two lines and
// followed by the newline that ends those lines.
struct ProbabilityTexts {
  TextChunk check_fold;
  TextChunk bet_call;
};

// Longest block: four lines of an 11-character label, the longest
// situation text, a probability and a newline.
inline constexpr std::size_t kMaxBlockLength = std::size_t{4} * (11 + 17 + 16 + 1);

TextChunk label_chunk(std::int32_t card);

// Adds one to a label holding a positive decimal number.
inline void increment_label(TextChunk& label) {
  // Nine times in ten only the last digit changes: one addition to the word
  // that holds it.
  const std::size_t last = label.length - 1;
  const unsigned shift = 8 * (last & 7);
  if (last < 8) {
    if (((label.low >> shift) & 0xFF) != '9') {
      label.low += std::uint64_t{1} << shift;
      return;
    }
  } else if (((label.high >> shift) & 0xFF) != '9') {
    label.high += std::uint64_t{1} << shift;
    return;
  }
  char digits[kChunkCapacity];
  store_chunk(digits, label);
  std::size_t i = label.length;
  while (i > 0 && digits[i - 1] == '9') {
    digits[--i] = '0';
  }
  if (i > 0) {
    ++digits[i - 1];
    label = chunk_from_text(digits, label.length);
    return;
  }
  char longer[kChunkCapacity] = {'1'};
  std::memcpy(longer + 1, digits, label.length);
  label = chunk_from_text(longer, label.length + 1);
}

// Copies the situation text, with the newline after it, in 16-byte pieces.
template <std::size_t Index>
void append_situation_text(char* out) {
  constexpr const Situation& situation = kSituations[Index];
  std::memcpy(out, situation.text.data(), 16);
  if constexpr (situation.length + 1 > 16) {
    std::memcpy(out + 16, situation.text.data() + 16, 16);
  }
}

// One line: label, situation text, then the probability and newline, or
// for a line without probability the newline alone. Returns its end.
template <std::size_t Index>
char* append_line(char* out, const TextChunk& label, const ProbabilityTexts* texts) {
  constexpr const Situation& situation = kSituations[Index];
  store_chunk(out, label);
  out += label.length;
  append_situation_text<Index>(out);
  if (texts == nullptr) {
    return out + situation.length + 1;
  }
  out += situation.length;
  const TextChunk& number =
      situation.probability == LineProbability::check_fold ? texts->check_fold : texts->bet_call;
  store_chunk(out, number);
  return out + number.length;
}

// Builds one card block at `out` and returns the end of its text. `out`
// needs room for kMaxBlockLength + kCopySlack bytes. `texts` is absent in
// the pure strategy, whose lines end with the situation text's space.
// `last` leaves out the newline after the fourth line.
inline char* append_card_block(char* out, const TextChunk& label, const ProbabilityTexts* texts,
                               bool last) {
  out = append_line<0>(out, label, texts);
  out = append_line<1>(out, label, texts);
  out = append_line<2>(out, label, texts);
  out = append_line<3>(out, label, texts);
  // Every line ends with a newline as built; the file's last line drops it.
  return last ? out - 1 : out;
}

// Spells the block's probabilities for append_card_block.
inline ProbabilityTexts probability_texts(const CardProbabilities& probabilities) {
  return {append_char(probability_chunk(probabilities.check_fold_prob), '\n'),
          append_char(probability_chunk(probabilities.bet_call_prob), '\n')};
}

// Writes the block for `card` to `out` in one call. Without probabilities
// the block is that of the pure strategy. A stream that cannot be written to
// keeps its error state and the text is lost.
void write_card_block(std::ostream& out, std::int32_t card,
                      const std::optional<CardProbabilities>& probabilities, bool last);

}  // namespace strategy_batch
