// Layout of a strategy file: for each card value, four lines naming a
// decision point of the betting round, the action taken there and, in the
// linear mixed strategy, the probability of taking it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "text/card_label.hpp"
#include "text/probability_text.hpp"
#include "text/text_chunk.hpp"

namespace strategy_batch {

// Which of the block's two probabilities a line carries.
enum class LineProbability { check_fold, bet_call };

// The bytes of a situation's text as a block builder copies it: the text,
// the newline after it and the zeros that pad it to a whole number of
// 8-byte words. Each text is checked against it where it is made.
inline constexpr std::size_t kSituationTextCapacity = 24;

struct Situation {
  // The text between the card label and the probability, followed by the
  // newline that ends a line without probability and zero-padded so that
  // it can be copied as whole words.
  std::array<char, kSituationTextCapacity> text;
  // Length of the text without the newline.
  std::size_t length;
  // The bytes that append_situation_text copies: the text and its newline,
  // rounded up to whole words, and 16 at least.
  std::size_t copied;
  LineProbability probability;
};

// A situation from its text, whose length and copy come from the text
// itself, so that a longer text cannot outgrow what the block's bounds
// below allow for.
template <std::size_t Size>
consteval Situation make_situation(const char (&text)[Size], LineProbability probability) {
  static_assert((Size + 7) / 8 * 8 <= kSituationTextCapacity,
                "a situation's text, newline and padding must fit kSituationTextCapacity");
  Situation situation{};
  const std::size_t length = Size - 1;
  for (std::size_t i = 0; i < length; ++i) {
    situation.text[i] = text[i];
  }
  situation.text[length] = '\n';
  situation.length = length;
  situation.copied = std::max<std::size_t>(16, (length + 1 + 7) / 8 * 8);
  situation.probability = probability;
  return situation;
}

// The four decision points in the order their lines appear in a block:
// the opening decision, after the opponent checked, facing a bet, and
// facing a bet after having checked.
inline constexpr std::array<Situation, 4> kSituations = {{
    make_situation(" open: check ", LineProbability::check_fold),
    make_situation(" check: bet ", LineProbability::bet_call),
    make_situation(" bet: call ", LineProbability::bet_call),
    make_situation(" check-bet: fold ", LineProbability::check_fold),
}};

// The two probabilities of a block of the linear mixed strategy, each
// spelled out once for its two lines and followed by the newline that ends
// those lines.
struct ProbabilityTexts {
  SplitText check_fold;
  SplitText bet_call;
};

// The longest probability text that a block takes, with its newline: what
// a split text holds and stores. Every text that the writers spell fits.
inline constexpr std::size_t kMaxProbabilityTextLength = kChunkCapacity;
static_assert(kLongestProbabilityText <= kMaxProbabilityTextLength,
              "the writers' longest probability text must fit a split text");

// Longest block: its four lines, each of the widest card label, the
// line's situation text and the longest probability text, which ends with
// the line's newline (a line without probability ends with the newline
// alone).
inline constexpr std::size_t kMaxBlockLength = [] {
  std::size_t length = 0;
  for (const Situation& situation : kSituations) {
    length += kMaxLabelLength + situation.length + kMaxProbabilityTextLength;
  }
  return length;
}();

// Bytes a block builder may store past the end of the block it builds:
// each of its stores starts within the block's text, and none is longer
// than a chunk (a label, a probability) or a situation's copy.
inline constexpr std::size_t kCopySlack = [] {
  std::size_t widest = kChunkCapacity;
  for (const Situation& situation : kSituations) {
    widest = std::max(widest, situation.copied);
  }
  return widest;
}();

// The room past its capacity that every buffer that blocks are built in
// keeps: the whole of the block that crosses the capacity, and the bytes
// stored past its end.
inline constexpr std::size_t kBlockRoom = kMaxBlockLength + kCopySlack;

// Copies the situation text, with the newline after it: 16 bytes, and the
// rest of a longer text's copy after them. (One copy of the whole costs a
// linear card an instruction more, as bench/instructions.sh counts it.)
template <std::size_t Index>
void append_situation_text(char* out) {
  constexpr const Situation& situation = kSituations[Index];
  std::memcpy(out, situation.text.data(), 16);
  if constexpr (situation.copied > 16) {
    std::memcpy(out + 16, situation.text.data() + 16, situation.copied - 16);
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
