#include "baseline_writers.hpp"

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
  if (!last) {
    out << '\n';
  }
}

void write_strategy(std::ostream& out, std::int32_t card_count, bool with_probabilities) {
  double check_fold = 0.9;
  double bet_call = 0.1;
  if (card_count >= 2) {
    const double step = 0.9 / static_cast<double>(card_count - 1);
    for (std::int32_t card = 1; card < card_count; ++card) {
      write_block(out, card, check_fold, bet_call, with_probabilities, false);
      check_fold -= step;
      bet_call += step;
      if (check_fold < 0) {
        check_fold = 0;
      }
      if (bet_call > 1.0) {
        bet_call = 1.0;
      }
    }
  }
  write_block(out, card_count, check_fold, bet_call, with_probabilities, true);
}

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  write_strategy(out, card_count, true);
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  write_strategy(out, card_count, false);
}

}  // namespace strategy_batch::baseline
