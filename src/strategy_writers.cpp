#include "strategy_writers.hpp"

#include <cfloat>
#include <cstddef>
#include <cstring>

#include "strategy_file.hpp"
#include "text/card_label.hpp"
#include "text/probability_text.hpp"

// The probabilities are binary64 sums, and the files print their rounding
// residues: arithmetic in a wider format (x87, FLT_EVAL_METHOD 2) would round
// the step 0.9 / (N - 1) twice and write other numbers with no warning. On
// 32-bit x86 the build asks for SSE2 arithmetic.
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must be evaluated in binary64");

namespace strategy_batch {
namespace {

// AddressSanitizer puts a red zone after a global only when the global is
// aligned to a few words (GCC 12 up to 64 bytes, Clang 14 up to 32). Under
// it the buffer gives up its page, so that a block built past the room is
// reported; only the speed of the writes depends on the page.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRATEGY_BATCH_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(STRATEGY_BATCH_ADDRESS_SANITIZER)
constexpr std::size_t kBufferAlignment = 32;
#else
constexpr std::size_t kBufferAlignment = 4096;
#endif

// One buffer for the whole batch, in static storage: a page of it costs
// nothing until a block is built there, so a small file touches a page or
// two, and no case allocates. The writers run one at a time, on the one
// thread of the tool. It starts at a page, so that each whole piece is
// whole pages of memory as well as of the file.
alignas(kBufferAlignment) char batch_buffer[kBufferCapacity + kBlockRoom];

char* const kBufferStart = batch_buffer;
char* const kBufferFull = batch_buffer + kBufferCapacity;

// Hands the stream one whole piece of the capacity, which marks the stream
// bad when its buffer takes fewer, and moves the part of the block past it
// to the start of the buffer. Returns where the next block goes.
char* hand_full_piece(std::ostream& out, const char* end) {
  out.write(kBufferStart, static_cast<std::streamsize>(kBufferCapacity));
  const auto carried = static_cast<std::size_t>(end - kBufferFull);
  std::memcpy(kBufferStart, kBufferFull, carried);
  return kBufferStart + carried;
}

// Whether one more block may be built at `end`: a full buffer is handed on
// first, and once the stream has failed there is nothing more to build.
bool room_for_block(std::ostream& out, char*& end) {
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
    for (std::int32_t card = 1; card < card_count; ++card) {
      if (!room_for_block(out, end)) {
        return;
      }
      end = append_block(end, label.text, false);
      increment_label(label);
    }
  }
  if (!room_for_block(out, end)) {
    return;
  }
  // The last label is made afresh rather than counted up: below two cards
  // it is N itself, which may be 0 or negative.
  end = append_block(end, card_label(card_count).text, true);
  // The file's last piece: the rest, which may run past the capacity by
  // a part of its last block.
  out.write(kBufferStart, end - kBufferStart);
}

// The linear strategy's walk from card to card: builds each card's block
// with the two probabilities and their kept texts, then advances both by
// the step, bounded to [0, 1]. Held by value in the card walk, so that the
// compiler may keep it in registers.
struct LinearWalk {
  double step;
  double check_fold_prob = 0.9;
  double bet_call_prob = 0.1;
  ProbabilityText check_fold = spell_afresh(0.9);
  ProbabilityText bet_call = spell_afresh(0.1);

  char* operator()(char* at, const TextChunk& label, bool last) {
    update_text(check_fold, check_fold_prob);
    update_text(bet_call, bet_call_prob);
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
  write_blocks(out, card_count, LinearWalk{step});
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  write_blocks(out, card_count, [](char* at, const TextChunk& label, bool last) {
    return write_card_block(at, label, nullptr, last);
  });
}

}  // namespace strategy_batch
