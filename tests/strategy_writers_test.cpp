#include "strategy_writers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "card_walk.hpp"
#include "printf_oracle.hpp"
#include "recording_buffer.hpp"
#include "strategy_file.hpp"
#include "text_difference.hpp"
#include "text_lines.hpp"

namespace strategy_batch {
namespace {

using testing::lines_of;
using testing::RecordingBuffer;
using testing::reference_strategy_file;
using testing::same_text;

std::string card_count_name(std::int32_t card_count) { return "N = " + std::to_string(card_count); }

std::string linear_file(std::int32_t card_count) {
  std::ostringstream out;
  write_linear_strategy(out, card_count);
  return out.str();
}

std::string pure_file(std::int32_t card_count) {
  std::ostringstream out;
  write_pure_strategy(out, card_count);
  return out.str();
}

// The numbers on the four lines of card `card` (1-based) of a linear file,
// as many as the file has.
std::vector<std::string> numbers_of_card(const std::string& file, std::int32_t card) {
  const std::vector<std::string> lines = lines_of(file);
  std::vector<std::string> numbers;
  for (std::size_t i = 4 * static_cast<std::size_t>(card - 1);
       i < lines.size() && numbers.size() < 4; ++i) {
    numbers.push_back(lines[i].substr(lines[i].rfind(' ') + 1));
  }
  return numbers;
}

struct LastCardCase {
  std::int32_t card_count;
  const char* check_fold;
  const char* bet_call;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const LastCardCase& row, std::ostream* out) { *out << "N = " << row.card_count; }

// The residue of the accumulation reaches the last card: tiny positive
// values are printed, negative ones and overshoots above 1 are bounded.
const LastCardCase kLastCards[] = {
    {2, "0", "1"},
    {3, "0", "1"},
    {4, "1.11022e-16", "1"},
    {5, "5.55112e-17", "1"},
    {7, "0", "1"},
    {9, "0", "1"},
    {10, "1.38778e-16", "1"},
    {11, "2.498e-16", "1"},
    {12, "2.22045e-16", "1"},
};

class LinearLastCard : public ::testing::TestWithParam<LastCardCase> {};

TEST_P(LinearLastCard, CarriesTheAccumulatedResidue) {
  const LastCardCase& row = GetParam();
  const std::vector<std::string> expected = {row.check_fold, row.bet_call, row.bet_call,
                                             row.check_fold};
  EXPECT_EQ(numbers_of_card(linear_file(row.card_count), row.card_count), expected);
}

INSTANTIATE_TEST_SUITE_P(Residues, LinearLastCard, ::testing::ValuesIn(kLastCards),
                         [](const auto& test) {
                           return std::to_string(test.param.card_count).insert(0, 1, 'N');
                         });

TEST(LinearStrategy, MiddleCards) {
  using Numbers = std::vector<std::string>;
  EXPECT_EQ(numbers_of_card(linear_file(12), 11),
            (Numbers{"0.0818182", "0.918182", "0.918182", "0.0818182"}));
  const std::string eight = linear_file(8);
  const char* const pairs[][2] = {{"0.771429", "0.228571"}, {"0.642857", "0.357143"},
                                  {"0.514286", "0.485714"}, {"0.385714", "0.614286"},
                                  {"0.257143", "0.742857"}, {"0.128571", "0.871429"},
                                  {"5.55112e-17", "1"}};
  for (std::int32_t card = 2; card <= 8; ++card) {
    const auto& pair = pairs[card - 2];
    EXPECT_EQ(numbers_of_card(eight, card), (Numbers{pair[0], pair[1], pair[1], pair[0]}))
        << "card " << card;
  }
}

TEST(PureStrategy, WholeFileForTwoCards) {
  EXPECT_EQ(pure_file(2),
            "1 open: check \n"
            "1 check: bet \n"
            "1 bet: call \n"
            "1 check-bet: fold \n"
            "2 open: check \n"
            "2 check: bet \n"
            "2 bet: call \n"
            "2 check-bet: fold ");
}

TEST(LinearStrategy, EveryFileUpTo300CardsMatchesPrintf) {
  for (std::int32_t card_count = -3; card_count <= 300; ++card_count) {
    ASSERT_TRUE(same_text(card_count_name(card_count), linear_file(card_count),
                          reference_strategy_file(card_count, true)));
  }
}

// Card counts whose sums meet exact ties of seven digits, found by a search
// of every N up to 3000: 0.1328125 at card 8 of N = 193 (down to the even
// 0.132812), 0.8984375 and 0.1015625 at card 2 of N = 577 (up to 0.898438,
// down to 0.101562), 0.5546875 at card 1456 of N = 2881 (up to 0.554688).
TEST(LinearStrategy, FilesWhoseSumsMeetExactTiesMatchPrintf) {
  for (const std::int32_t card_count : {193, 577, 2881}) {
    EXPECT_TRUE(same_text(card_count_name(card_count), linear_file(card_count),
                          reference_strategy_file(card_count, true)));
  }
}

// Large enough that blocks straddle many buffer flushes and the labels
// gain digits several times.
TEST(BothStrategies, LargeFilesMatchPrintfAcrossBufferFlushes) {
  for (const std::int32_t card_count : {9999, 100003}) {
    EXPECT_TRUE(same_text("linear, " + card_count_name(card_count), linear_file(card_count),
                          reference_strategy_file(card_count, true)));
    EXPECT_TRUE(same_text("pure, " + card_count_name(card_count), pure_file(card_count),
                          reference_strategy_file(card_count, false)));
  }
}

// Every piece that a writer hands its stream is the buffer's capacity, a
// whole number of pages, but for the file's last; the blocks run on across
// the ends of the pieces, and the pieces joined are the file. The card
// counts give files of one short piece, of one piece and some 10 kB (linear,
// 10,150 cards: 1,059,879 bytes), and of many pieces.
TEST(BothStrategies, HandTheStreamWholePiecesOfTheCapacity) {
  constexpr auto kCapacity = static_cast<std::streamsize>(kBufferCapacity);
  static_assert(kBufferCapacity % 4096 == 0);
  struct Row {
    bool linear;
    std::int32_t card_count;
  };
  for (const Row row : {Row{true, 10}, Row{true, 10150}, Row{true, 100003}, Row{false, 300001}}) {
    const std::string name =
        std::string(row.linear ? "linear, " : "pure, ") + card_count_name(row.card_count);
    SCOPED_TRACE(name);
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    (row.linear ? write_linear_strategy : write_pure_strategy)(out, row.card_count);
    const std::string expected = reference_strategy_file(row.card_count, row.linear);
    ASSERT_TRUE(same_text(name, buffer.text, expected));
    ASSERT_FALSE(buffer.pieces.empty());
    std::size_t ends_inside_a_block = 0;
    std::size_t offset = 0;
    for (std::size_t i = 0; i + 1 < buffer.pieces.size(); ++i) {
      EXPECT_EQ(buffer.pieces[i], kCapacity) << "piece " << i + 1 << " of " << buffer.pieces.size();
      offset += static_cast<std::size_t>(buffer.pieces[i]);
      // A block ends where a line that starts "<label> open:" follows.
      const std::size_t next_line = expected.rfind('\n', offset - 1) + 1;
      if (next_line != offset || expected.compare(expected.find(' ', offset), 6, " open:") != 0) {
        ++ends_inside_a_block;
      }
    }
    EXPECT_GT(buffer.pieces.back(), 0);
    EXPECT_LT(buffer.pieces.back(), kCapacity + static_cast<std::streamsize>(kBlockRoom));
    if (buffer.pieces.size() > 2) {
      EXPECT_GT(ends_inside_a_block, 0U) << "no block runs on from one piece into the next";
    }
  }
}

TEST(PureStrategy, HoldsNoDigitsBeyondTheLabels) {
  const std::vector<std::string> lines = lines_of(pure_file(1200));
  ASSERT_EQ(lines.size(), 4800U);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("0123456789", line.find(' ')), std::string::npos) << line;
  }
}

// Takes nothing, as a full disk does, and counts the calls that offer it
// bytes.
class RefusingBuffer : public std::streambuf {
 public:
  int calls = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize) override {
    ++calls;
    return 0;
  }
  int_type overflow(int_type) override {
    ++calls;
    return traits_type::eof();
  }
};

// Once its stream has failed a writer offers it nothing more, however many
// cards are left: the largest file stops at its first buffer, and a stream
// failed before the writer starts is offered nothing at all. The stream
// throws at a write offered to it once it is bad (such a write sets the
// failbit), so a writer that went on fails here at once, rather than
// spelling two billion cards for nothing.
TEST(BothStrategies, StopOnceTheStreamHasFailed) {
  for (const auto write : {&write_linear_strategy, &write_pure_strategy}) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    out.exceptions(std::ios::failbit);
    EXPECT_NO_THROW(write(out, INT32_MAX)) << "the writer went on after its stream failed";
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(refusing.calls, 1);
    EXPECT_NO_THROW(write(out, INT32_MAX)) << "a failed stream is offered a write";
    EXPECT_EQ(refusing.calls, 1);
  }
}

}  // namespace
}  // namespace strategy_batch
