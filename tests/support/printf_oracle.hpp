// The C library as the reference for every number and line the tool prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "linear_probabilities.hpp"

namespace strategy_batch::testing {

// One number as snprintf spells it in `format`.
template <typename Number>
std::string printf_text(const char* format, Number number) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, number);
  return std::string(text, static_cast<std::size_t>(length));
}

inline std::string printf_g(double value) { return printf_text("%g", value); }
inline std::string printf_hex(double value) { return printf_text("%a", value); }

// One card block: the label, each situation's text and the number its
// line carries ("" in the pure strategy), one line each, without the
// newline after the fourth line when it is the file's last.
inline std::string printf_block(std::int32_t card, const std::string& check_fold,
                                const std::string& bet_call, bool last) {
  static const char* const kTexts[4] = {" open: check ", " check: bet ", " bet: call ",
                                        " check-bet: fold "};
  const std::string label = printf_text("%d", card);
  std::string block;
  for (int i = 0; i < 4; ++i) {
    block += label;
    block += kTexts[i];
    block += (i == 0 || i == 3) ? check_fold : bet_call;
    block += '\n';
  }
  if (last) {
    block.pop_back();
  }
  return block;
}

// A strategy file assembled line by line with snprintf, one card block at
// a time, from the probabilities of LinearProbabilities. Streams, so files
// of any size can be checked without holding them.
class ReferenceStrategy {
 public:
  ReferenceStrategy(std::int32_t card_count, bool with_probabilities)
      : card_count_(card_count),
        with_probabilities_(with_probabilities),
        probabilities_(card_count),
        card_(card_count >= 2 ? 1 : card_count) {}

  // The next card block, without the newline after the file's last line;
  // empty once the file is complete.
  std::string next_block() {
    if (done_) {
      return "";
    }
    // Each number is printed once for the two lines that carry it.
    const std::string check_fold = with_probabilities_ ? printf_g(probabilities_.check_fold) : "";
    const std::string bet_call = with_probabilities_ ? printf_g(probabilities_.bet_call) : "";
    const bool last = card_ == card_count_;
    std::string block = printf_block(card_, check_fold, bet_call, last);
    if (last) {
      done_ = true;
      return block;
    }
    ++card_;
    probabilities_.advance();
    return block;
  }

 private:
  std::int32_t card_count_;
  bool with_probabilities_;
  LinearProbabilities probabilities_;
  std::int32_t card_;
  bool done_ = false;
};

// The whole reference file in memory, for files of modest size.
inline std::string reference_strategy_file(std::int32_t card_count, bool with_probabilities) {
  ReferenceStrategy reference(card_count, with_probabilities);
  std::string file;
  for (std::string block = reference.next_block(); !block.empty(); block = reference.next_block()) {
    file += block;
  }
  return file;
}

}  // namespace strategy_batch::testing
