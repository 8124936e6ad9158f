// The card block that both strategies write: its four lines, the labels
// on them, the probabilities on the lines that carry them, and the file's
// last line without a newline.
#include "strategy_file.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printf_oracle.hpp"
#include "text/card_label.hpp"
#include "text/probability_text.hpp"

namespace strategy_batch {
namespace {

// The two probabilities of a block of the linear strategy.
struct CardProbabilities {
  // Printed on the first and last lines of the block, after "open: check" and "check-bet: fold".
  double check_fold_prob;
  // Printed on the two middle lines, after "check: bet" and "bet: call".
  double bet_call_prob;
};

// A block built into a buffer that holds whatever was there before; the end
// it returns must be the end of the text.
std::string built_block(std::int32_t card, const ProbabilityTexts* texts, bool last) {
  // The '#' filler appears in no expected text, so a byte the block skips, or an end returned too
  // far along, shows up in the comparison.
  std::vector<char> buffer(kBlockRoom, '#');
  char* const begin = buffer.data();
  const char* const end = write_card_block(begin, card_label(card).text, texts, last);
  // The length comes from the returned end alone, not from a terminating zero. The cast gives both
  // iterators one type, which the range constructor of std::string requires.
  return std::string(static_cast<const char*>(begin), end);
}

// The block for `card`, its probabilities each spelled on its own.
std::string block(std::int32_t card, std::optional<CardProbabilities> probabilities, bool last) {
  if (!probabilities) {
    // A null pointer instead of texts selects the pure block, whose lines carry no number.
    return built_block(card, nullptr, last);
  }
  // The texts are a named local because the block takes them by pointer, so they must live until
  // it has been built.
  const ProbabilityTexts texts{spell_afresh(probabilities->check_fold_prob).text,
                               spell_afresh(probabilities->bet_call_prob).text};
  return built_block(card, &texts, last);
}

TEST(CardBlock, LinearBlockPutsEachProbabilityOnItsTwoLines) {
  // The two values differ, so a text placed on the wrong line changes the result.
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
  // With the last newline left out, the space after "fold" becomes the final byte and must still
  // be there.
  EXPECT_EQ(block(3, std::nullopt, true),
            "3 open: check \n"
            "3 check: bet \n"
            "3 bet: call \n"
            "3 check-bet: fold ");
}

TEST(CardBlock, TinyAndAlmostOneProbabilities) {
  // The largest double below 1 rounds to 1 at six digits, while 2^-53 needs the longer scientific
  // form.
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
  // Six digits give 2.49800e-16, and dropping the trailing zeros leaves 2.498e-16.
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

// The magnitude of INT32_MIN, 2147483648, does not fit in 32 signed bits, so a label made by
// negating the card as an int32_t would overflow.
const LabelCase kLabels[] = {
    {"zero", 0, "0 open: check 0.9"},
    {"negative", -2, "-2 open: check 0.9"},
    {"smallest_32_bit", INT32_MIN, "-2147483648 open: check 0.9"},
    {"largest_32_bit", INT32_MAX, "2147483647 open: check 0.9"},
};

class CardLabelSpelling : public ::testing::TestWithParam<LabelCase> {};

TEST_P(CardLabelSpelling, WrittenInPlainDecimalOnEveryLine) {
  const LabelCase& row = GetParam();
  const std::string text = block(row.card, CardProbabilities{0.9, 0.1}, true);
  const std::string label = std::to_string(row.card);
  // The row's literal checks the label without relying on std::to_string, which builds the
  // expectation for all four lines below.
  EXPECT_EQ(text.substr(0, text.find('\n')), row.first_line);
  EXPECT_EQ(text, label + " open: check 0.9\n" + label + " check: bet 0.1\n" + label +
                      " bet: call 0.1\n" + label + " check-bet: fold 0.9");
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Labels, CardLabelSpelling, ::testing::ValuesIn(kLabels),
                         [](const auto& test) { return std::string(test.param.name); });

// The texts a writer holds for a card: kept from a neighbouring value, or
// spelled afresh.
ProbabilityTexts writer_texts(double check_fold_prob, double bet_call_prob) {
  KeptText check_fold = spell_afresh(check_fold_prob + 1e-6);
  KeptText bet_call = spell_afresh(bet_call_prob);
  update_text(check_fold, check_fold_prob);
  update_text(bet_call, bet_call_prob);
  return {check_fold.text, bet_call.text};
}

TEST(BuiltBlock, MatchesPrintfForTheWritersTexts) {
  // The labels run from one character to the eleven of INT32_MIN, with the step from 9 to 10 and
  // both signs.
  const std::int32_t labels[] = {1, 9, 10, 12345678, 123456789, INT32_MAX, 0, -7, INT32_MIN};
  // The pairs mix short, long and scientific texts on either side; 2^-14, for one, is spelled
  // 6.10352e-05. They need not sum to 1, since the block only places the texts it is given.
  const double values[][2] = {{0.9, 0.1},     {0.0818181818181818, 0.918181818181818},
                              {0x1p-53, 1.0}, {0.000123456789, 0.999876543211},
                              {0.0, 0x1p-14}, {2.498001805406602e-16, 0.45}};
  for (const std::int32_t card : labels) {
    for (const auto& pair : values) {
      const ProbabilityTexts texts = writer_texts(pair[0], pair[1]);
      // The expected numbers come from printf rather than from the texts under test, so a wrong
      // spelling fails here as well as a wrong layout.
      const std::string check_fold = testing::printf_g(pair[0]);
      const std::string bet_call = testing::printf_g(pair[1]);
      for (const bool last : {false, true}) {
        EXPECT_EQ(built_block(card, &texts, last),
                  testing::printf_block(card, check_fold, bet_call, last))
            << "card " << card << ", " << check_fold << " / " << bet_call << (last ? ", last" : "");
      }
    }
  }
}

TEST(BuiltBlock, PureBlockEndsEachLineAfterTheAction) {
  for (const std::int32_t card : {1, 123456789, INT32_MIN}) {
    for (const bool last : {false, true}) {
      // Empty number texts in the reference stand for the null pointer given to the block: each
      // line stops after the space that follows the action.
      EXPECT_EQ(built_block(card, nullptr, last), testing::printf_block(card, "", "", last))
          << card;
    }
  }
}

// The longest block that the builders can make: the widest label, a
// probability text as long as a split text holds on every line, and every
// situation. It must fit kMaxBlockLength, and its stores the room past it:
// the walk's stretch of cards and the buffer's size rest on both.
TEST(BuiltBlock, LongestBlockFitsTheBoundAndItsRoom) {
  const std::string number(kMaxProbabilityTextLength - 1, '7');
  const SplitText longest = split_text(chunk_from_text((number + "\n").c_str(), number.size() + 1));
  const ProbabilityTexts texts{longest, longest};
  constexpr std::size_t kGuard = 64;
  for (const ProbabilityTexts* block_texts :
       {&texts, static_cast<const ProbabilityTexts*>(nullptr)}) {
    for (const bool last : {false, true}) {
      SCOPED_TRACE(std::string(block_texts ? "linear" : "pure") + (last ? ", last" : ""));
      std::vector<char> buffer(kBlockRoom + kGuard, '#');
      const TextChunk label = card_label(INT32_MIN).text;
      ASSERT_EQ(label.length, kMaxLabelLength);
      const char* const end = write_card_block(buffer.data(), label, block_texts, last);
      const auto length = static_cast<std::size_t>(end - buffer.data());
      EXPECT_LE(length, kMaxBlockLength);
      if (block_texts != nullptr && !last) {
        EXPECT_EQ(length, kMaxBlockLength) << "the bound allows for more than a block can hold";
      }
      EXPECT_EQ(std::string(buffer.data() + kBlockRoom, kGuard), std::string(kGuard, '#'))
          << "a store past the block's room";
    }
  }
}

}  // namespace
}  // namespace strategy_batch
