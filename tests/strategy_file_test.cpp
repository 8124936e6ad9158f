#include "strategy_file.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace strategy_batch {
namespace {

std::string chunk_string(const TextChunk& chunk) {
  char text[kChunkCapacity];
  store_chunk(text, chunk);
  return std::string(text, chunk.length);
}

std::string block(std::int32_t card, std::optional<CardProbabilities> probabilities, bool last) {
  std::ostringstream out;
  write_card_block(out, card, probabilities, last);
  return out.str();
}

TEST(CardBlock, LinearBlockPutsEachProbabilityOnItsTwoLines) {
  EXPECT_EQ(block(2, CardProbabilities{0.45, 0.55}, false),
            "2 open: check 0.45\n"
            "2 check: bet 0.55\n"
            "2 bet: call 0.55\n"
            "2 check-bet: fold 0.45\n");
}

TEST(CardBlock, LastBlockHasNoFinalNewline) {
  EXPECT_EQ(block(3, CardProbabilities{0.0, 1.0}, true),
            "3 open: check 0\n"
            "3 check: bet 1\n"
            "3 bet: call 1\n"
            "3 check-bet: fold 0");
}

TEST(CardBlock, PureLinesEndWithTheSituationSpace) {
  EXPECT_EQ(block(1, std::nullopt, false),
            "1 open: check \n"
            "1 check: bet \n"
            "1 bet: call \n"
            "1 check-bet: fold \n");
  EXPECT_EQ(block(3, std::nullopt, true),
            "3 open: check \n"
            "3 check: bet \n"
            "3 bet: call \n"
            "3 check-bet: fold ");
}

TEST(CardBlock, TinyAndAlmostOneProbabilities) {
  EXPECT_EQ(block(4, CardProbabilities{0x1p-53, 0x1.fffffffffffffp-1}, true),
            "4 open: check 1.11022e-16\n"
            "4 check: bet 1\n"
            "4 bet: call 1\n"
            "4 check-bet: fold 1.11022e-16");
  EXPECT_EQ(block(5, CardProbabilities{0x1p-54, 1.0}, true),
            "5 open: check 5.55112e-17\n"
            "5 check: bet 1\n"
            "5 bet: call 1\n"
            "5 check-bet: fold 5.55112e-17");
  EXPECT_EQ(block(11, CardProbabilities{2.498001805406602e-16, 1.0}, false),
            "11 open: check 2.498e-16\n"
            "11 check: bet 1\n"
            "11 bet: call 1\n"
            "11 check-bet: fold 2.498e-16\n");
}

struct LabelCase {
  const char* name;
  std::int32_t card;
  const char* first_line;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const LabelCase& row, std::ostream* out) { *out << row.name; }

const LabelCase kLabels[] = {
    {"zero", 0, "0 open: check 0.9"},
    {"negative", -2, "-2 open: check 0.9"},
    {"smallest_32_bit", INT32_MIN, "-2147483648 open: check 0.9"},
    {"largest_32_bit", INT32_MAX, "2147483647 open: check 0.9"},
};

class CardLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CardLabel, WrittenInPlainDecimalOnEveryLine) {
  const LabelCase& row = GetParam();
  const std::string text = block(row.card, CardProbabilities{0.9, 0.1}, true);
  const std::string label = std::to_string(row.card);
  EXPECT_EQ(text.substr(0, text.find('\n')), row.first_line);
  EXPECT_EQ(text, label + " open: check 0.9\n" + label + " check: bet 0.1\n" + label +
                      " bet: call 0.1\n" + label + " check-bet: fold 0.9");
}

INSTANTIATE_TEST_SUITE_P(Labels, CardLabel, ::testing::ValuesIn(kLabels),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CardLabel, IncrementCarriesIntoNewDigits) {
  TextChunk label = label_chunk(1);
  for (std::int32_t card = 1; card < 1000001; ++card) {
    ASSERT_EQ(chunk_string(label), std::to_string(card));
    increment_label(label);
  }
}

// A label's text spans two words from its ninth digit on.
TEST(CardLabel, IncrementAcrossTheWordBoundary) {
  for (const std::int32_t start : {99999990, 999999990, 1999999990, 2147483637}) {
    TextChunk label = label_chunk(start);
    for (std::int32_t card = start; card < start + 10; ++card) {
      increment_label(label);
      // All sixteen bytes: the text, then zeros.
      char bytes[kChunkCapacity];
      store_chunk(bytes, label);
      const std::string expected = std::to_string(card + 1);
      ASSERT_EQ(std::string(bytes, sizeof bytes),
                expected + std::string(kChunkCapacity - expected.size(), '\0'));
    }
  }
}

TEST(CardBlock, FailedStreamKeepsItsErrorState) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  write_card_block(out, 1, CardProbabilities{0.9, 0.1}, false);
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace strategy_batch
