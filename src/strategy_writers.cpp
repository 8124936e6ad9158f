#include "strategy_writers.hpp"

#include <array>
#include <cfloat>
#include <cstddef>
#include <memory>
#include <new>

#include "card_label.hpp"
#include "kept_spelling.hpp"
#include "strategy_file.hpp"

// The probabilities are binary64 sums, and the files print their rounding
// residues: arithmetic in a wider format (x87, FLT_EVAL_METHOD 2) would round
// the step 0.9 / (N - 1) twice and write other numbers with no warning. On
// 32-bit x86 the build asks for SSE2 arithmetic.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in binary64");

namespace strategy_batch {
namespace {

// Blocks are gathered in a buffer and handed to the stream a buffer at a
// time, so the per-call cost of the stream is paid once for thousands of
// cards. For a large file the write calls' own cost shows as well: on ext4,
// one file of 345 MB took about 190 ms of CPU time in 256 KiB calls and
// about 135 ms in 1 MiB calls, with the user time falling as much as the
// system time; 2 MiB gained nothing more. A small file keeps to 64 KiB on
// the stack, which costs no allocation.
constexpr std::size_t kSmallCapacity = std::size_t{64} * 1024;
constexpr std::size_t kLargeCapacity = std::size_t{1024} * 1024;
// From here on a file outgrows the small buffer many times over.
constexpr std::int32_t kLargeFileCards = 10000;
// Room past the capacity for the block that crosses it.
constexpr std::size_t kBlockRoom = kMaxBlockLength + kCopySlack;

struct BlockBuffer {
  std::ostream& out;
  char* begin;
  // Where the next block goes, and where the buffer is full.
  char* end;
  char* full;
};

// Hands the gathered blocks to the stream in one write, which marks the
// stream bad when its buffer takes fewer.
void flush_blocks(BlockBuffer& buffer) {
  buffer.out.write(buffer.begin, buffer.end - buffer.begin);
  buffer.end = buffer.begin;
}

// Makes sure one more block fits. Returns false once the stream has failed.
bool make_room(BlockBuffer& buffer) {
  if (buffer.end >= buffer.full) {
    flush_blocks(buffer);
    return static_cast<bool>(buffer.out);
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
  // Both left uninitialized: only the written prefix is ever read.
  std::array<char, kSmallCapacity + kBlockRoom> small;
  std::unique_ptr<char[]> large;
  std::size_t capacity = kSmallCapacity;
  char* begin = small.data();
  if (card_count > kLargeFileCards) {
    // Without the memory for it the small buffer writes the same bytes, in
    // more calls; running out must not cut the batch short.
    large.reset(new (std::nothrow) char[kLargeCapacity + kBlockRoom]);
    if (large) {
      begin = large.get();
      capacity = kLargeCapacity;
    }
  }
  BlockBuffer buffer{out, begin, begin, begin + capacity};
  if (card_count >= 2) {
    CardLabel label = card_label(1);
    for (std::int32_t card = 1; card < card_count; ++card) {
      if (!make_room(buffer)) {
        return;
      }
      buffer.end = append_block(buffer.end, label.text, false);
      increment_label(label);
    }
  }
  if (!make_room(buffer)) {
    return;
  }
  buffer.end = append_block(buffer.end, card_label(card_count).text, true);
  flush_blocks(buffer);
}

// The linear strategy from card to card: the two probabilities, accumulated
// by repeated addition of the step and bounded to [0, 1], and their kept
// texts. Held by value in the card walk, so that the compiler may keep it
// in registers.
struct LinearBlocks {
  double step;
  double check_fold_prob = 0.9;
  double bet_call_prob = 0.1;
  KeptSpelling check_fold = spelling_of(0.9);
  KeptSpelling bet_call = spelling_of(0.1);

  char* operator()(char* at, const TextChunk& label, bool last) {
    spell_kept(check_fold, check_fold_prob);
    spell_kept(bet_call, bet_call_prob);
    const ProbabilityTexts texts{check_fold.text, bet_call.text};
    check_fold_prob -= step;
    bet_call_prob += step;
    if (check_fold_prob < 0) {
      check_fold_prob = 0;
    }
    if (bet_call_prob > 1.0) {
      bet_call_prob = 1.0;
    }
    return write_card_block(at, label, &texts, last);
  }
};

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  // Below two cards there is no step to take: the one block carries the
  // start values, and nothing divides by N - 1.
  const double step = card_count >= 2 ? 0.9 / static_cast<double>(card_count - 1) : 0.0;
  write_blocks(out, card_count, LinearBlocks{step});
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  write_blocks(out, card_count, [](char* at, const TextChunk& label, bool last) {
    return write_card_block(at, label, nullptr, last);
  });
}

}  // namespace strategy_batch
