#include "strategy_writers.hpp"

#include <array>
#include <cstddef>
#include <memory>

#include "probability_bounds.hpp"
#include "probability_format.hpp"
#include "strategy_file.hpp"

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
    large = std::make_unique_for_overwrite<char[]>(kLargeCapacity + kBlockRoom);
    buffer.bytes = large.get();
    buffer.capacity = kLargeCapacity;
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

// How long a probability's text is kept from card to card: while the
// value stays on the near side of `limit`, the last double, in the
// direction the value moves, that is spelled the same way. When `limit`
// is the exact bound of `digits`, the next text is usually that of the
// neighbouring digits, which needs no rounding.
struct KeptSpelling {
  double limit;
  SixDigits digits;
  std::uint64_t digit_text;  // six_digit_text(digits.digits)
  bool bounded;
};

// Finding the limit exactly costs about as much as spelling the value, so
// it pays from two cards per text on; below that the next card spells its
// value anyway. The six digits of exponent x cover a width of 10^(x - 5).
bool worth_keeping(SixDigits rounded, double step) {
  constexpr double kDigitWidth[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5};
  return kDigitWidth[rounded.exponent + 4] > 2 * step;
}

// The six digits one unit above or below, across the change of decade;
// an exponent of -5 has left the range of six-digit rounding.
SixDigits digits_above(SixDigits digits) {
  return digits.digits == 999999 ? SixDigits{100000, digits.exponent + 1}
                                 : SixDigits{digits.digits + 1, digits.exponent};
}
SixDigits digits_below(SixDigits digits) {
  return digits.digits == 100000 ? SixDigits{999999, digits.exponent - 1}
                                 : SixDigits{digits.digits - 1, digits.exponent};
}

// The sixth digit of a digit text, and one unit of it.
constexpr unsigned kLastDigitShift = 40;
constexpr std::uint64_t kLastDigitUnit = std::uint64_t{1} << kLastDigitShift;

// The text of the digits one unit above or below those of `kept`: nine
// times in ten only the last digit changes.
template <bool Rising>
std::uint64_t neighbour_text(const KeptSpelling& kept, SixDigits next) {
  const auto last = static_cast<char>(kept.digit_text >> kLastDigitShift);
  if (next.exponent == kept.digits.exponent && last != (Rising ? '9' : '0')) {
    return Rising ? kept.digit_text + kLastDigitUnit : kept.digit_text - kLastDigitUnit;
  }
  return six_digit_text(next.digits);
}

// Spells `value`, which has just passed `kept.limit` (or is the first
// value), into `text` with its newline, and moves `kept` on. Rising values
// move up through the digits, falling ones down. The text is written in
// place, word by word, so the block builder reads it back without a stall.
template <bool Rising>
void respell(KeptSpelling& kept, TextChunk& text, double value, double step) {
  constexpr auto limit = Rising ? highest_double_rounding_to : lowest_double_rounding_to;
  if (kept.bounded) {
    // Past the bound of the old digits, so at or past the first double of
    // the next ones: it rounds to them if it is not past their bound too.
    const SixDigits next = Rising ? digits_above(kept.digits) : digits_below(kept.digits);
    if (next.exponent >= -4 && worth_keeping(next, step)) {
      const double next_limit = limit(next);
      if (Rising ? value <= next_limit : value >= next_limit) {
        const std::uint64_t digit_text = neighbour_text<Rising>(kept, next);
        text = append_char(six_digit_chunk_from_text(digit_text, next.exponent), '\n');
        kept = {next_limit, next, digit_text, true};
        return;
      }
    }
  }
  if (!in_six_digit_range(value)) {
    // 0, and the few cards below 1e-4: only the same value keeps the text.
    text = append_char(probability_chunk(value), '\n');
    kept = {value, {}, 0, false};
    return;
  }
  const SixDigits digits = round_to_six_digits(value);
  const std::uint64_t digit_text = six_digit_text(digits.digits);
  const bool bounded = worth_keeping(digits, step);
  text = append_char(six_digit_chunk_from_text(digit_text, digits.exponent), '\n');
  kept = {bounded ? limit(digits) : value, digits, digit_text, bounded};
}

}  // namespace

void write_linear_strategy(std::ostream& out, std::int32_t card_count) {
  double check_fold_prob = 0.9;
  double bet_call_prob = 0.1;
  // Below two cards there is no step to take: the one block carries the
  // start values, and nothing divides by N - 1.
  const double step = card_count >= 2 ? 0.9 / static_cast<double>(card_count - 1) : 0.0;
  ProbabilityTexts texts;
  KeptSpelling check_fold{};
  KeptSpelling bet_call{};
  respell<false>(check_fold, texts.check_fold, check_fold_prob, step);
  respell<true>(bet_call, texts.bet_call, bet_call_prob, step);
  write_blocks(out, card_count, [&] {
    // check_fold_prob only falls and bet_call_prob only rises, and so do
    // their bounds at 0 and 1: each text holds until its value passes
    // the one limit on its side.
    if (check_fold_prob < check_fold.limit) {
      respell<false>(check_fold, texts.check_fold, check_fold_prob, step);
    }
    if (bet_call_prob > bet_call.limit) {
      respell<true>(bet_call, texts.bet_call, bet_call_prob, step);
    }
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
