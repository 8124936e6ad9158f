// Layout of a strategy file: for each card value, four lines naming a
// decision point of the betting round, the action taken there and, in the
// linear mixed strategy, the probability of taking it.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

#include "text/text_chunk.hpp"

namespace strategy_batch {

// Which of the block's two probabilities a line carries.
enum class LineProbability { check_fold, bet_call };

// Bytes a block builder may store past the end of the text it builds: it
// copies a situation text as two pieces of a chunk's size, which may end
// that far past the text's start.
inline constexpr std::size_t kCopySlack = 2 * kChunkCapacity;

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

// The two probabilities of a block of the linear mixed strategy, each
// spelled out once for its two lines and followed by the newline that ends
// those lines.
struct ProbabilityTexts {
  SplitText check_fold;
  SplitText bet_call;
};

// Longest block: four lines, each of an 11-character label ("-2147483648"),
// the longest situation text and the longest probability text, which ends
// with the line's newline and fits a chunk.
inline constexpr std::size_t kMaxBlockLength = std::size_t{4} * (11 + 17 + kChunkCapacity);

// The room past its capacity that every buffer that blocks are built in
// keeps: the whole of the block that crosses the capacity, and the bytes
// stored past its end.
inline constexpr std::size_t kBlockRoom = kMaxBlockLength + kCopySlack;

// Copies the situation text, with the newline after it: 16 bytes, and for
// the one text longer than 15 the 8 bytes after them.
template <std::size_t Index>
void append_situation_text(char* out) {
  constexpr const Situation& situation = kSituations[Index];
  std::memcpy(out, situation.text.data(), 16);
  if constexpr (situation.length + 1 > 16) {
    std::memcpy(out + 16, situation.text.data() + 16, 8);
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
  const SplitText& number =
      situation.probability == LineProbability::check_fold ? texts->check_fold : texts->bet_call;
  store_split_text(out, number);
  return out + number.length;
}

// Builds the block for `label` at `out`, the way both strategies write
// every block, and returns the end of its text. `out` needs room for
// kBlockRoom bytes. `texts` is absent in the pure strategy, whose lines end
// with the situation text's space. `last` leaves out the newline after the
// fourth line, the file's last.
inline char* write_card_block(char* out, const TextChunk& label, const ProbabilityTexts* texts,
                              bool last) {
  out = append_line<0>(out, label, texts);
  out = append_line<1>(out, label, texts);
  out = append_line<2>(out, label, texts);
  out = append_line<3>(out, label, texts);
  // Every line ends with a newline as built; the file's last line drops it.
  return last ? out - 1 : out;
}

}  // namespace strategy_batch
