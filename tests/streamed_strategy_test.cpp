// Whole linear files of millions of cards, checked against snprintf card
// by card as they stream, without holding them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "printf_oracle.hpp"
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
void expect_streamed_file_matches_printf(std::int32_t card_count) {
  ReferenceStrategy reference(card_count, true);
  ReferenceCheckingBuffer buffer(reference);
  std::ostream out(&buffer);
  write_linear_strategy(out, card_count);
  EXPECT_EQ(buffer.verdict(), "") << "N = " << card_count;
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

}  // namespace
}  // namespace strategy_batch
