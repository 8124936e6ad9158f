#include "strategy_writers.hpp"

#include <array>
#include <cfloat>
#include <cstddef>
#include <memory>
#include <new>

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
  char* bytes;
  std::size_t capacity;
  std::size_t size = 0;
};

void flush_blocks(BlockBuffer& buffer) {
  buffer.out.write(buffer.bytes, static_cast<std::streamsize>(buffer.size));
  buffer.size = 0;
}

// Makes sure one more block fits. Returns false once the stream has failed.
bool make_room(BlockBuffer& buffer) {
  if (buffer.size >= buffer.capacity) {
    flush_blocks(buffer);
    return static_cast<bool>(buffer.out);
  }
  return true;
}

void append_block(BlockBuffer& buffer, const TextChunk& label, const ProbabilityTexts* texts,
                  bool last) {
  char* const begin = buffer.bytes;
  buffer.size =
      static_cast<std::size_t>(append_card_block(begin + buffer.size, label, texts, last) - begin);
}

// The card walk both strategies share: the blocks for cards 1 to N-1, then
// the file's last block for label N. `next_texts` is called once per block,
// in that order, and gives the block's probabilities or nullptr for none.
template <typename NextTexts>
void write_blocks(std::ostream& out, std::int32_t card_count, NextTexts next_texts) {
  // Both left uninitialized: only the written prefix is ever read.
  std::array<char, kSmallCapacity + kBlockRoom> small;
  std::unique_ptr<char[]> large;
  BlockBuffer buffer{out, small.data(), kSmallCapacity};
  if (card_count > kLargeFileCards) {
    // Without the memory for it the small buffer writes the same bytes, in
    // more calls; running out must not cut the batch short.
    large.reset(new (std::nothrow) char[kLargeCapacity + kBlockRoom]);
    if (large) {
      buffer.bytes = large.get();
      buffer.capacity = kLargeCapacity;
    }
  }
  if (card_count >= 2) {
    TextChunk label = label_chunk(1);
    for (std::int32_t card = 1; card < card_count; ++card) {
      if (!make_room(buffer)) {
        return;
      }
      append_block(buffer, label, next_texts(), false);
      increment_label(label);
    }
  }
  if (!make_room(buffer)) {
    return;
  }
  append_block(buffer, label_chunk(card_count), next_texts(), true);
  flush_blocks(buffer);
}

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  double check_fold_prob = 0.9;
  double bet_call_prob = 0.1;
  // Below two cards there is no step to take: the one block carries the
  // start values, and nothing divides by N - 1.
  const double step = card_count >= 2 ? 0.9 / static_cast<double>(card_count - 1) : 0.0;
  ProbabilityTexts texts;
  KeptSpelling check_fold =
      start_spelling<Motion::falling>(texts.check_fold, check_fold_prob, step);
  KeptSpelling bet_call = start_spelling<Motion::rising>(texts.bet_call, bet_call_prob, step);
  write_blocks(out, card_count, [&] {
    // check_fold_prob only falls and bet_call_prob only rises, and so do
    // their bounds at 0 and 1: each text holds until its value passes
    // the one limit on its side.
    spell_kept<Motion::falling>(check_fold, texts.check_fold, check_fold_prob);
    spell_kept<Motion::rising>(bet_call, texts.bet_call, bet_call_prob);
    check_fold_prob -= step;
    bet_call_prob += step;
    if (check_fold_prob < 0) {
      check_fold_prob = 0;
    }
    if (bet_call_prob > 1.0) {
      bet_call_prob = 1.0;
    }
    return &texts;
  });
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  write_blocks(out, card_count, [] { return static_cast<const ProbabilityTexts*>(nullptr); });
}

}  // namespace strategy_batch
