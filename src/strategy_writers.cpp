#include "strategy_writers.hpp"

#include <array>
#include <cstddef>

#include "probability_format.hpp"
#include "strategy_file.hpp"

namespace strategy_batch {
namespace {

// Blocks are gathered here and handed to the stream 64 KiB at a time, so
// the per-call cost of the stream is paid once for hundreds of cards.
constexpr std::size_t kBufferCapacity = std::size_t{64} * 1024;

struct BlockBuffer {
  // Leaves the bytes uninitialized: only the written prefix is ever read.
  explicit BlockBuffer(std::ostream& stream) : out(stream) {}

  std::ostream& out;
  std::size_t size = 0;
  std::array<char, kBufferCapacity + kMaxBlockLength + kCopySlack> bytes;
};

void flush_blocks(BlockBuffer& buffer) {
  buffer.out.write(buffer.bytes.data(), static_cast<std::streamsize>(buffer.size));
  buffer.size = 0;
}

// Makes sure one more block fits. Returns false once the stream has failed.
bool make_room(BlockBuffer& buffer) {
  if (buffer.size >= kBufferCapacity) {
    flush_blocks(buffer);
    return static_cast<bool>(buffer.out);
  }
  return true;
}

void append_block(BlockBuffer& buffer, const TextChunk& label, const ProbabilityTexts* texts,
                  bool last) {
  char* const begin = buffer.bytes.data();
  buffer.size =
      static_cast<std::size_t>(append_card_block(begin + buffer.size, label, texts, last) - begin);
}

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  BlockBuffer buffer(out);
  double check_fold_prob = 0.9;
  double bet_call_prob = 0.1;
  if (card_count >= 2) {
    const double step = 0.9 / static_cast<double>(card_count - 1);
    TextChunk label = label_chunk(1);
    for (std::int32_t card = 1; card < card_count; ++card) {
      if (!make_room(buffer)) {
        return;
      }
      const ProbabilityTexts texts = probability_texts({check_fold_prob, bet_call_prob});
      append_block(buffer, label, &texts, false);
      increment_label(label);
      check_fold_prob -= step;
      bet_call_prob += step;
      if (check_fold_prob < 0) {
        check_fold_prob = 0;
      }
      if (bet_call_prob > 1.0) {
        bet_call_prob = 1.0;
      }
    }
  }
  if (!make_room(buffer)) {
    return;
  }
  const ProbabilityTexts texts = probability_texts({check_fold_prob, bet_call_prob});
  append_block(buffer, label_chunk(card_count), &texts, true);
  flush_blocks(buffer);
}

void write_pure_strategy(std::ostream& out, std::int32_t card_count) {
  BlockBuffer buffer(out);
  if (card_count >= 2) {
    TextChunk label = label_chunk(1);
    for (std::int32_t card = 1; card < card_count; ++card) {
      if (!make_room(buffer)) {
        return;
      }
      append_block(buffer, label, nullptr, false);
      increment_label(label);
    }
  }
  if (!make_room(buffer)) {
    return;
  }
  append_block(buffer, label_chunk(card_count), nullptr, true);
  flush_blocks(buffer);
}

}  // namespace strategy_batch
