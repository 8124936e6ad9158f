// The whole batch as a careful user would write it with the standard
// library alone: each line built in a small array by std::to_chars, which
// spells "%g" in the classic locale, and written to a file stream. Same case
// table, input, files and bytes as the tool; compare.sh checks the bytes.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

#include "linear_probabilities.hpp"
#include "strategy_batch.hpp"

namespace {

constexpr std::string_view kSituations[4] = {" open: check ", " check: bet ", " bet: call ",
                                             " check-bet: fold "};
// Lines 1 and 4 carry the check-and-fold probability, 2 and 3 the other.
constexpr bool kCheckFold[4] = {true, false, false, true};

void write_block(std::ofstream& out, std::int32_t card, const double* probabilities, bool last) {
  for (int line = 0; line < 4; ++line) {
    char text[64];
    char* at = std::to_chars(text, text + sizeof text, card).ptr;
    std::memcpy(at, kSituations[line].data(), kSituations[line].size());
    at += kSituations[line].size();
    if (probabilities != nullptr) {
      const double value = probabilities[kCheckFold[line] ? 0 : 1];
      at = std::to_chars(at, text + sizeof text, value, std::chars_format::general, 6).ptr;
    }
    if (!last || line < 3) {
      *at++ = '\n';
    }
    out.write(text, at - text);
  }
}

void write_strategy(std::ofstream& out, std::int32_t card_count, bool linear) {
  strategy_batch::testing::LinearProbabilities walk(card_count);
  for (std::int32_t card = 1; card < card_count; ++card) {
    const double probabilities[2] = {walk.check_fold, walk.bet_call};
    write_block(out, card, linear ? probabilities : nullptr, false);
    walk.advance();
  }
  const double probabilities[2] = {walk.check_fold, walk.bet_call};
  write_block(out, card_count, linear ? probabilities : nullptr, true);
}

}  // namespace

int main() {
  std::int32_t card_count = 0;
  std::int32_t ignored = 0;
  for (const strategy_batch::CaseEntry& entry : strategy_batch::kCaseTable) {
    std::ofstream out(entry.file_name);
    std::cin >> card_count >> ignored >> ignored;
    write_strategy(out, card_count, entry.kind == strategy_batch::StrategyKind::linear);
  }
  return 0;
}
