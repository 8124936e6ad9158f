/*
 * Writes one four-line block per card to the caller's stream, with both public functions sharing
 * one walk over the cards and differing only in whether numbers are printed.
 */
#include "baseline_writers.hpp"

#include "linear_probabilities.hpp"

namespace strategy_batch::baseline {
namespace {

void write_block(std::ostream& out, std::int32_t card, double check_fold, double bet_call,
                 bool with_probabilities, bool last) {
  if (with_probabilities) {
    out << card << " open: check " << check_fold << '\n'
        << card << " check: bet " << bet_call << '\n'
        << card << " bet: call " << bet_call << '\n'
        << card << " check-bet: fold " << check_fold;
  } else {
    out << card << " open: check " << '\n'
        << card << " check: bet " << '\n'
        << card << " bet: call " << '\n'
        << card << " check-bet: fold ";
  }
  // The fourth line is left open above, so this newline separates blocks and the output ends
  // without one.
  if (!last) {
    out << '\n';
  }
}

void write_strategy(std::ostream& out, std::int32_t card_count, bool with_probabilities) {
  testing::LinearProbabilities probabilities(card_count);
  // For a count of 3 the loop writes cards 1 and 2, advancing after each; card 3 follows below. A
  // count of 1 or less skips the loop but still gets one block.
  for (std::int32_t card = 1; card < card_count; ++card) {
    write_block(out, card, probabilities.check_fold, probabilities.bet_call, with_probabilities,
                false);
    probabilities.advance();
  }
  write_block(out, card_count, probabilities.check_fold, probabilities.bet_call, with_probabilities,
              true);
}

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  write_strategy(out, card_count, true);
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  write_strategy(out, card_count, false);
}

}  // namespace strategy_batch::baseline
