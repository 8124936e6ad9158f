// The card walk that both strategies share, and the one buffer of the
// batch that it builds the blocks in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>

#include "strategy_file.hpp"
#include "text/card_label.hpp"

namespace strategy_batch {

// The block buffer: blocks are gathered in it and handed to the stream in
// pieces of exactly kBufferCapacity bytes, but for a file's last piece, so
// that the per-call cost of the stream is paid once for thousands of cards
// and every write starts at a page of the file. The capacity is a whole
// number of pages; docs/performance.md says how to measure another. The
// buffer keeps kBlockRoom bytes beyond it (strategy_file.hpp) for the block
// that crosses it.
inline constexpr std::size_t kBufferCapacity = std::size_t{1024} * 1024;
// hand_full_piece moves the part of a block past the capacity to the
// buffer's start with one copy, which must not overlap what it copies.
static_assert(kBlockRoom <= kBufferCapacity, "the room past the capacity must fit below it");
// A stretch of cards, at most one more than the longest blocks that fill
// the capacity, is counted in the walk's 32-bit card values.
static_assert(kBufferCapacity / kMaxBlockLength + 1 <= std::numeric_limits<std::int32_t>::max(),
              "a stretch of cards must be countable in a card value");

// One buffer for the whole batch, in static storage: a page of it costs
// nothing until a block is built there, so a small file touches a page or
// two, and no case allocates. The writers run one at a time, on the one
// thread of the tool. It starts at a page, so that each whole piece is
// whole pages of memory as well as of the file.
// Its size, kBufferCapacity + kBlockRoom, is in its definition alone.
extern char batch_buffer[];

inline char* const kBufferStart = batch_buffer;
inline char* const kBufferFull = batch_buffer + kBufferCapacity;

// Hands the stream one whole piece of the capacity, which marks the stream
// bad when its buffer takes fewer, and moves the part of the block past it
// to the start of the buffer. Returns where the next block goes.
char* hand_full_piece(std::ostream& out, const char* end);

// In a build with STRATEGY_BATCH_BLOCK_CHECKS (the debug preset), every
// block is held to the bounds that the buffer's safety rests on: it starts
// before the capacity and is at most kMaxBlockLength long, so that it and
// the stores past it end within kBlockRoom. A block past them prints one
// line on standard error and ends the process with status 70, before a
// later block can build past the buffer.
#ifdef STRATEGY_BATCH_BLOCK_CHECKS
inline constexpr bool kBlockChecks = true;
#else
inline constexpr bool kBlockChecks = false;
#endif

[[noreturn]] void report_block_breach(std::int32_t card, const char* start, const char* end);

inline void check_block(std::int32_t card, const char* start, const char* end) {
  if constexpr (kBlockChecks) {
    if (start >= kBufferFull || static_cast<std::size_t>(end - start) > kMaxBlockLength) {
      report_block_breach(card, start, end);
    }
  }
}

// Whether one more block may be built at `end`: a full buffer is handed on
// first, and once the stream has failed there is nothing more to build.
inline bool room_for_block(std::ostream& out, char*& end) {
  if (end >= kBufferFull) {
    end = hand_full_piece(out, end);
    return static_cast<bool>(out);
  }
  return true;
}

// The card walk both strategies share: the blocks for cards 1 to N-1, then
// the file's last block for label N. `append_block(at, label, last)` builds
// each block at `at`, in that order, and returns the end of its text.
template <typename AppendBlock>
void write_blocks(std::ostream& out, std::int32_t card_count, AppendBlock append_block) {
  // Nothing more reaches a stream that has failed.
  if (!out) {
    return;
  }
  char* end = kBufferStart;
  if (card_count >= 2) {
    CardLabel label = card_label(1);
    for (std::int32_t card = 1; card < card_count;) {
      if (!room_for_block(out, end)) {
        return;
      }
      // The room is checked once for a stretch of cards that surely start
      // before the capacity, as each would have passed the check: block i
      // of the stretch starts at most i longest blocks past `end`. So the
      // stream gets the same pieces as with a check before every block.
      // The room check leaves the next block's start before the capacity,
      // which the stretch counts on: the block checks hold it to that.
      check_block(card, end, end);
      const auto room = static_cast<std::size_t>(kBufferFull - end);
      const auto stretch = static_cast<std::int32_t>((room - 1) / kMaxBlockLength + 1);
      const std::int32_t stretch_end = card_count - card > stretch ? card + stretch : card_count;
      for (; card < stretch_end; ++card) {
        // A copy, which the stores of the block cannot alias, so that the
        // compiler keeps it in registers for the block's four lines.
        const TextChunk text = label.text;
        char* const start = end;
        end = append_block(end, text, false);
        check_block(card, start, end);
        increment_label(label);
      }
    }
  }
  if (!room_for_block(out, end)) {
    return;
  }
  // The last label is made afresh rather than counted up: below two cards
  // it is N itself, which may be 0 or negative.
  char* const start = end;
  end = append_block(end, card_label(card_count).text, true);
  check_block(card_count, start, end);
  // The file's last piece: the rest, which may run past the capacity by
  // a part of its last block.
  out.write(kBufferStart, end - kBufferStart);
}

}  // namespace strategy_batch
