#include "strategy_writers.hpp"

#include <algorithm>
#include <cfloat>

#include "card_walk.hpp"
#include "strategy_file.hpp"
#include "text/probability_text.hpp"

// The probabilities are binary64 sums, and the files print their rounding
// residues: arithmetic in a wider format (x87, FLT_EVAL_METHOD 2) would round
// the step 0.9 / (N - 1) twice and write other numbers with no warning. On
// 32-bit x86 the build asks for SSE2 arithmetic.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in binary64");

namespace strategy_batch {
namespace {

// The linear strategy's walk from card to card: builds each card's block
// with the two probabilities and their kept texts, then advances both by
// the step, bounded to [0, 1]. Held by value in the card walk, so that the
// compiler may keep it in registers.
struct LinearWalk {
  double step;
  double check_fold_prob = 0.9;
  double bet_call_prob = 0.1;
  KeptText check_fold = spell_afresh(0.9);
  KeptText bet_call = spell_afresh(0.1);

  char* operator()(char* at, const TextChunk& label, bool last) {
    update_text(check_fold, check_fold_prob);
    update_text(bet_call, bet_call_prob);
    const ProbabilityTexts texts{check_fold.text, bet_call.text};
    // Bounded to [0, 1] without a branch: std::max and std::min compare
    // as the bounds do, check_fold_prob < 0 and bet_call_prob > 1.
    check_fold_prob = std::max(check_fold_prob - step, 0.0);
    bet_call_prob = std::min(bet_call_prob + step, 1.0);
    return write_card_block(at, label, &texts, last);
  }
};

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  // Below two cards there is no step to take: the one block carries the
  // start values, and nothing divides by N - 1.
  const double step = card_count >= 2 ? 0.9 / static_cast<double>(card_count - 1) : 0.0;
  write_blocks(out, card_count, LinearWalk{step});
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  write_blocks(out, card_count, [](char* at, const TextChunk& label, bool last) {
    return write_card_block(at, label, nullptr, last);
  });
}

}  // namespace strategy_batch
