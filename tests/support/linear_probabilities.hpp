// The linear strategy's two probabilities from card to card, as the game
// defines them: 0.9 and 0.1 for card 1, then each moved by 0.9 / (N - 1) a
// card, by repeated binary64 addition, and bounded to [0, 1]. The rule that
// the C++ tests and benchmarks hold the writers to. Two more copies stand
// apart on purpose: tests/cli/pinned_sums.py, the judge that shares no code
// with the tool, and the C stdio baseline of bench/, a peer program.
#pragma once

#include <cstdint>

namespace strategy_batch::testing {

struct LinearProbabilities {
  explicit LinearProbabilities(std::int32_t card_count)
      : step(card_count >= 2 ? 0.9 / static_cast<double>(card_count - 1) : 0.0) {}

  // On to the next card's probabilities.
  void advance() {
    check_fold_sum = check_fold - step;
    bet_call_sum = bet_call + step;
    check_fold = check_fold_sum < 0 ? 0.0 : check_fold_sum;
    bet_call = bet_call_sum > 1.0 ? 1.0 : bet_call_sum;
  }

  double step;
  double check_fold = 0.9;
  double bet_call = 0.1;
  // The sums of the last advance before the bounds took them: the residues
  // below 0 and above 1 that no file shows.
  double check_fold_sum = 0.9;
  double bet_call_sum = 0.1;
};

}  // namespace strategy_batch::testing
