// Whole files of millions of cards, checked against snprintf card by card
// as they stream, without holding them: long linear files, and files that
// meet the edges of the writer's pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "card_walk.hpp"
#include "printf_oracle.hpp"
#include "strategy_file.hpp"
#include "strategy_writers.hpp"

namespace strategy_batch {
namespace {

using testing::ReferenceStrategy;

// Checks every byte written to it against the reference file as it arrives,
// holding one block of the reference at a time, so that files far larger
// than memory can be checked.
class ReferenceCheckingBuffer : public std::streambuf {
 public:
  explicit ReferenceCheckingBuffer(ReferenceStrategy& reference) : reference_(reference) {}

  // Empty when everything written matched and the reference is complete,
  // else where the two part.
  std::string verdict() {
    if (failure_.empty() && (offset_ < pending_.size() || !reference_.next_block().empty())) {
      failure_ =
          "the file ends after " + std::to_string(position_) + " bytes, before the reference";
    }
    return failure_;
  }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    check(data, static_cast<std::size_t>(count));
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      check(&byte, 1);
    }
    return traits_type::not_eof(c);
  }

 private:
  void check(const char* data, std::size_t count) {
    while (count > 0 && failure_.empty()) {
      if (offset_ == pending_.size()) {
        lines_ += static_cast<std::uint64_t>(std::count(pending_.begin(), pending_.end(), '\n'));
        pending_ = reference_.next_block();
        offset_ = 0;
        if (pending_.empty()) {
          failure_ =
              "the file goes on after the reference's " + std::to_string(position_) + " bytes";
          return;
        }
      }
      const std::size_t length = std::min(count, pending_.size() - offset_);
      const char* const expected = pending_.data() + offset_;
      const auto differ = std::mismatch(data, data + length, expected);
      if (differ.first != data + length) {
        // The line where they part: up to there both are the reference's.
        const std::size_t at = offset_ + static_cast<std::size_t>(differ.first - data);
        const std::size_t newline = at == 0 ? std::string::npos : pending_.rfind('\n', at - 1);
        const std::size_t from = newline == std::string::npos ? 0 : newline + 1;
        const auto rest_of_line = [](const char* begin, const char* end) {
          return std::string(begin, std::find(begin, end, '\n'));
        };
        const std::string expected_line =
            rest_of_line(pending_.data() + from, pending_.data() + pending_.size());
        const std::string written_line =
            pending_.substr(from, at - from) + rest_of_line(differ.first, data + length);
        const auto line = lines_ + static_cast<std::uint64_t>(std::count(
                                       pending_.begin(),
                                       pending_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        failure_ = "line " + std::to_string(line + 1) + " differs: expected \"" + expected_line +
                   "\", wrote \"" + written_line + "\"";
        return;
      }
      data += length;
      count -= length;
      offset_ += length;
      position_ += length;
    }
  }

  ReferenceStrategy& reference_;
  std::string pending_;
  std::size_t offset_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t lines_ = 0;
  std::string failure_;
};

// Whole files checked as they stream, at card counts where the digits of a
// probability in [0.1, 1) change by about nine units a card (10^5 + 3), by
// one unit nearly every card (10^6 + 3) and once in about eleven cards
// (10^7 + 19). Each file crosses every decade from 0.9 down to the residue
// and clamps at both ends.
void expect_streamed_file_matches_printf(std::int32_t card_count, bool linear = true) {
  ReferenceStrategy reference(card_count, linear);
  ReferenceCheckingBuffer buffer(reference);
  std::ostream out(&buffer);
  if (linear) {
    write_linear_strategy(out, card_count);
  } else {
    write_pure_strategy(out, card_count);
  }
  EXPECT_EQ(buffer.verdict(), "") << (linear ? "linear" : "pure") << ", N = " << card_count;
}

class LinearStrategyStreamed : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(LinearStrategyStreamed, MatchesPrintfCardByCard) {
  expect_streamed_file_matches_printf(GetParam());
}

INSTANTIATE_TEST_SUITE_P(CardCounts, LinearStrategyStreamed,
                         ::testing::Values(100003, 1000003, 10000019), [](const auto& test) {
                           return std::to_string(test.param).insert(0, 1, 'N');
                         });

// From N = 2^24 + 2 on, N - 1 has no exact float: a step computed through
// float writes other numbers there (the first at card 40,257), and only a
// file that long shows it. Under qemu-user the file takes minutes, and the
// build leaves this test out.
TEST(LinearStrategyStreamedBeyondFloat, MatchesPrintfCardByCard) {
  expect_streamed_file_matches_printf((1 << 24) + 2);
}

// ---- The edges of the pieces ------------------------------------------------

// Where the last two blocks of a linear file start and where it ends, as
// the writer makes it. Only chooses the card counts below; what the files
// hold is judged by snprintf.
struct FileEnd {
  std::uint64_t before_last = 0;  // where the block of card N - 1 starts
  std::uint64_t last = 0;         // where the block of card N starts
  std::uint64_t size = 0;
};

// Counts the bytes written to it and keeps the last few hundred.
class CountingBuffer : public std::streambuf {
 public:
  std::uint64_t size = 0;
  std::string tail;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const auto length = static_cast<std::size_t>(count);
    size += length;
    const std::size_t kept = std::min<std::size_t>(length, 4 * kMaxBlockLength);
    tail.append(data + length - kept, kept);
    if (tail.size() > 4 * kMaxBlockLength) {
      tail.erase(0, tail.size() - 4 * kMaxBlockLength);
    }
    return count;
  }
};

FileEnd linear_file_end(std::int32_t card_count) {
  CountingBuffer buffer;
  std::ostream out(&buffer);
  write_linear_strategy(out, card_count);
  // Each block is four lines: the last block follows the fourth line feed
  // from the end, the one before it the eighth.
  std::vector<std::size_t> feeds;
  for (std::size_t at = buffer.tail.size(); at-- > 0 && feeds.size() < 8;) {
    if (buffer.tail[at] == '\n') {
      feeds.push_back(at);
    }
  }
  const std::uint64_t tail_start = buffer.size - buffer.tail.size();
  const auto after_feed = [&](std::size_t index) {
    return index < feeds.size() ? tail_start + feeds[index] + 1 : 0;
  };
  return {after_feed(7), after_feed(3), buffer.size};
}

// No block is longer than kMaxBlockLength: the first piece holds more cards.
constexpr auto kFirstGuess = static_cast<std::int32_t>(kBufferCapacity / kMaxBlockLength);

// The linear card count whose block, the last or the one before it,
// holds the byte at `boundary`, and where that file's blocks end; a count
// of 0 when the search from `guess` does not settle. As N grows by one the
// file grows by about a block, though every probability moves a little.
struct Crossing {
  std::int32_t card_count = 0;
  FileEnd end;
};

Crossing linear_count_crossing(std::uint64_t boundary, std::int32_t guess, bool last) {
  std::int32_t card_count = guess;
  for (int step = 0; step < 12; ++step) {
    const FileEnd end = linear_file_end(card_count);
    const std::uint64_t start = last ? end.last : end.before_last;
    const std::uint64_t stop = last ? end.size : end.last;
    if (start < boundary && boundary <= stop) {
      return {card_count, end};
    }
    const auto block = static_cast<std::int64_t>(stop - start);
    const auto off = static_cast<std::int64_t>(boundary) - static_cast<std::int64_t>(start);
    const std::int64_t move = off > 0 ? std::max<std::int64_t>(off / block, 1)
                                      : std::min<std::int64_t>(off / block - 1, -1);
    card_count = static_cast<std::int32_t>(card_count + move);
  }
  return {};
}

// Hands `visit(boundary, crossing)` the linear file found for each piece
// boundary in turn, up to `pieces`, until it returns true. Each search
// starts where the last one's card count, grown in proportion, puts it.
template <typename Visit>
void for_each_piece_crossing(bool last, std::uint64_t pieces, Visit visit) {
  std::int32_t guess = kFirstGuess;
  for (std::uint64_t piece = 1; piece <= pieces; ++piece) {
    const std::uint64_t boundary = piece * kBufferCapacity;
    const Crossing crossing = linear_count_crossing(boundary, guess, last);
    if (crossing.card_count == 0) {
      continue;
    }
    guess = static_cast<std::int32_t>(crossing.card_count +
                                      crossing.card_count / static_cast<std::int32_t>(piece));
    if (visit(boundary, crossing)) {
      return;
    }
  }
}

// Files that end exactly on a piece: the last piece is then a whole one,
// handed on like every other. A pure block is the same in every file but
// for the last one's line feed, so the reference's blocks give every pure
// file's size.
TEST(PieceBoundary, PureFileThatEndsExactlyOnAPieceMatchesPrintf) {
  ReferenceStrategy blocks(INT32_MAX, false);
  std::uint64_t size = 0;
  std::int32_t card_count = 0;
  for (std::int32_t card = 1; card_count == 0; ++card) {
    size += blocks.next_block().size();
    if ((size - 1) % kBufferCapacity == 0) {
      card_count = card;
    }
  }
  expect_streamed_file_matches_printf(card_count, false);
}

TEST(PieceBoundary, LinearFileThatEndsExactlyOnAPieceMatchesPrintf) {
  std::int32_t card_count = 0;
  for_each_piece_crossing(true, 200, [&](std::uint64_t boundary, const Crossing& crossing) {
    if (crossing.end.size == boundary) {
      card_count = crossing.card_count;
    }
    return card_count != 0;
  });
  ASSERT_NE(card_count, 0) << "no linear file of up to 200 pieces ends on one";
  expect_streamed_file_matches_printf(card_count);
}

// The linear file, of up to 16 pieces, whose last block starts farthest
// past a piece, its block before having crossed it: the last block is
// built after a full buffer has been handed on, and a writer that builds
// it without handing the buffer on first writes past its room.
TEST(PieceBoundary, TheLastBlockFarthestPastAPieceMatchesPrintf) {
  std::int32_t farthest = 0;
  std::uint64_t carried = 0;
  for_each_piece_crossing(false, 16, [&](std::uint64_t boundary, const Crossing& crossing) {
    const std::uint64_t past = crossing.end.last - boundary;
    if (past >= carried) {
      farthest = crossing.card_count;
      carried = past;
    }
    return false;
  });
  ASSERT_NE(farthest, 0);
  expect_streamed_file_matches_printf(farthest);
}

}  // namespace
}  // namespace strategy_batch
