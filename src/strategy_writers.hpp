// The two strategies the batch writes, each filling an open stream with the
// blocks for card values 1 to N-1 and then N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace strategy_batch {

// The block buffer: blocks are gathered in it and handed to the stream a
// buffer at a time, so the per-call cost of the stream is paid once for
// thousands of cards. A small file keeps to 64 KiB on the stack, which
// costs no allocation; a file of more than kLargeFileCards cards, which
// outgrows it many times over, takes 1 MiB, for fewer and larger write
// calls. Each keeps kBlockRoom bytes beyond its capacity (strategy_file.hpp).
inline constexpr std::size_t kSmallCapacity = std::size_t{64} * 1024;
inline constexpr std::size_t kLargeCapacity = std::size_t{1024} * 1024;
inline constexpr std::int32_t kLargeFileCards = 10000;

// Linear mixed strategy: card 1 checks and folds with probability 0.9 and
// bets and calls with 0.1; each higher card moves both by 0.9 / (N - 1),
// accumulated card by card, until betting and calling reaches 1.
// The blocks go to the stream in large writes; a write that its buffer does
// not take whole marks `out` bad. Nothing is written to a stream that has
// failed, before the writer starts or while it writes.
void write_linear_strategy(std::ostream& out, std::int32_t card_count);

// Pure strategy: the same lines without any probability.
void write_pure_strategy(std::ostream& out, std::int32_t card_count);

}  // namespace strategy_batch
