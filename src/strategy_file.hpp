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

#include "text_chunk.hpp"

namespace strategy_batch {

// Which of the block's two probabilities a line carries.
enum class LineProbability { check_fold, bet_call };

// Bytes a block builder may write past the end of the text it builds;
// every buffer that blocks are built in keeps this much room at its end.
inline constexpr std::size_t kCopySlack = 32;

struct Situation {
  // The text between the card label and the probability, zero-padded so
  // that it can be copied as one fixed-size piece.
  std::array<char, kCopySlack> text;
  std::size_t length;
  LineProbability probability;
};

// The four decision points in the order their lines appear in a block:
// the opening decision, after the opponent checked, facing a bet, and
// facing a bet after having checked.
inline constexpr std::array<Situation, 4> kSituations = {{
    {{" open: check "}, 13, LineProbability::check_fold},
    {{" check: bet "}, 12, LineProbability::bet_call},
    {{" bet: call "}, 11, LineProbability::bet_call},
    {{" check-bet: fold "}, 17, LineProbability::check_fold},
}};

// The two probabilities of a block of the linear mixed strategy.
struct CardProbabilities {
  double check_fold_prob;
  double bet_call_prob;
};

// The same two probabilities, spelled out once for the four lines.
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

// One line: label, situation text, probability (when there is one) and a
// newline. Returns the end of the line.
inline char* append_line(char* out, const TextChunk& label, const Situation& situation,
                         const ProbabilityTexts* texts) {
  store_chunk(out, label);
  out += label.length;
  std::memcpy(out, situation.text.data(), situation.text.size());
  out += situation.length;
  if (texts != nullptr) {
    const TextChunk& number =
        situation.probability == LineProbability::check_fold ? texts->check_fold : texts->bet_call;
    store_chunk(out, number);
    out += number.length;
  }
  *out = '\n';
  return out + 1;
}

// Builds one card block at `out` and returns the end of its text. `out`
// needs room for kMaxBlockLength + kCopySlack bytes. Without probabilities
// (the pure strategy) each line ends with the situation text's space.
// `last` leaves out the newline after the fourth line.
inline char* append_card_block(char* out, const TextChunk& label, const ProbabilityTexts* texts,
                               bool last) {
  out = append_line(out, label, kSituations[0], texts);
  out = append_line(out, label, kSituations[1], texts);
  out = append_line(out, label, kSituations[2], texts);
  out = append_line(out, label, kSituations[3], texts);
  // The newline was written unconditionally; dropping it keeps the lines
  // free of a test for the file's end.
  return last ? out - 1 : out;
}

// Writes the block for `card` to `out` in one call. Without probabilities
// the block is that of the pure strategy. A stream that cannot be written to
// keeps its error state and the text is lost.
void write_card_block(std::ostream& out, std::int32_t card,
                      const std::optional<CardProbabilities>& probabilities, bool last);

}  // namespace strategy_batch
