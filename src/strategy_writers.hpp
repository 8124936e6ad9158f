// The two strategies the batch writes, each filling an open stream with the
// blocks for card values 1 to N-1 and then N.
#pragma once

#include <cstdint>
#include <ostream>

namespace strategy_batch {

// Linear mixed strategy: card 1 checks and folds with probability 0.9 and
// bets and calls with 0.1; each higher card moves both by 0.9 / (N - 1),
// accumulated card by card, until betting and calling reaches 1.
// The blocks go to the stream in large writes; a write that its buffer does
// not take whole marks `out` bad. Nothing is written to a stream that has
// failed, before the writer starts or while it writes.
void write_linear_strategy(std::ostream& out, std::int32_t card_count);

// Pure strategy: the same lines with no probability, each ending in the
// space after its action.
void write_pure_strategy(std::ostream& out, std::int32_t card_count);

}  // namespace strategy_batch
