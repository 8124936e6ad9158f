// Sequences of values moving by small steps, as the linear strategy's
// probabilities do: every kept or respelled text must be the one snprintf
// gives for the value at hand, through changes of decade, exact ties, the
// edge of six-digit rounding and the bounds at 0 and 1.
#include "kept_spelling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "printf_oracle.hpp"

namespace strategy_batch {
namespace {

using testing::printf_g;
using testing::printf_hex;

std::string text_of(const TextChunk& chunk) {
  char bytes[kChunkCapacity];
  store_chunk(bytes, chunk);
  return {bytes, chunk.length};
}

struct SequenceCase {
  const char* name;
  Motion motion;
  double start;
  double step;
  int count;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const SequenceCase& row, std::ostream* out) { *out << row.name; }

constexpr Motion kFalling = Motion::falling;
constexpr Motion kRising = Motion::rising;

const SequenceCase kSequences[] = {
    // Steps far below a digit's width: texts are kept on both sides.
    {"falls_from_a_tenth_into_the_decade_below", kFalling, 0.1000002, 3e-10, 2000},
    {"rises_from_below_a_tenth_into_it", kRising, 0.0999998, 3e-10, 2000},
    {"falls_across_a_hundredth", kFalling, 0.01000002, 3e-11, 2000},
    {"falls_across_a_thousandth", kFalling, 0.001000002, 3e-12, 2000},
    {"rises_into_one_and_is_bounded_there", kRising, 0.999998, 3e-9, 2000},
    // Below 1e-4 the scientific notation takes over, then the bound at 0.
    {"falls_out_of_six_digit_rounding_to_zero", kFalling, 0.000100003, 5e-9, 30000},
    {"rises_into_six_digit_rounding", kRising, 0.0000999998, 3e-13, 2000},
    // Steps of a power of two, so the sums are exact and meet the ties
    // 0.1484375 (which goes up to 0.148438) and 2^-10 = 0.0009765625 (which
    // goes down to 0.000976562) exactly.
    {"rises_through_a_tie_going_up", kRising, 19.0 / 128.0 - 1000 * 0x1p-30, 0x1p-30, 2000},
    {"falls_through_a_tie_going_up", kFalling, 19.0 / 128.0 + 1000 * 0x1p-30, 0x1p-30, 2000},
    {"rises_through_a_tie_going_down", kRising, 0x1p-10 - 1000 * 0x1p-40, 0x1p-40, 2000},
    {"falls_through_a_tie_going_down", kFalling, 0x1p-10 + 1000 * 0x1p-40, 0x1p-40, 2000},
    // Steps wider than a digit: every value is spelled afresh.
    {"falls_in_large_steps_to_zero", kFalling, 0.9, 1e-3, 1000},
    {"rises_in_large_steps_to_one", kRising, 0.1, 1e-3, 1000},
    // A step of about a digit's width, where keeping only just pays.
    {"falls_by_steps_near_a_digit", kFalling, 0.9, 4.9e-7, 200000},
};

class KeptSpellingSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeptSpellingSequence, EveryTextIsThatOfItsValue) {
  const SequenceCase& row = GetParam();
  double value = row.start;
  TextChunk text;
  KeptSpelling kept = row.motion == kFalling ? start_spelling<kFalling>(text, value, row.step)
                                             : start_spelling<kRising>(text, value, row.step);
  int mismatches = 0;
  for (int i = 0; i < row.count && mismatches < 10; ++i) {
    if (i > 0) {
      // Moved and bounded the way the strategy moves its probabilities.
      if (row.motion == kFalling) {
        value -= row.step;
        value = value < 0 ? 0.0 : value;
        spell_kept<kFalling>(kept, text, value);
      } else {
        value += row.step;
        value = value > 1.0 ? 1.0 : value;
        spell_kept<kRising>(kept, text, value);
      }
    }
    const std::string expected = printf_g(value) + "\n";
    if (text_of(text) != expected) {
      ++mismatches;
      ADD_FAILURE() << "value " << i << ", " << printf_hex(value) << ": kept \"" << text_of(text)
                    << "\", %g gives \"" << printf_g(value) << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeptSpellingSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KeptSpellingJumps, MovesLargerThanTheStepAreSpelledAfresh) {
  // A value that moves past the neighbouring digits, or to a bound far
  // away, still gets its own text.
  TextChunk text;
  KeptSpelling falling = start_spelling<kFalling>(text, 0.5, 1e-9);
  spell_kept<kFalling>(falling, text, 0.4);
  EXPECT_EQ(text_of(text), "0.4\n");
  spell_kept<kFalling>(falling, text, 0.0);
  EXPECT_EQ(text_of(text), "0\n");
  KeptSpelling rising = start_spelling<kRising>(text, 0.25, 1e-9);
  spell_kept<kRising>(rising, text, 0.2500004);
  EXPECT_EQ(text_of(text), "0.25\n");
  spell_kept<kRising>(rising, text, 0.2500006);
  EXPECT_EQ(text_of(text), "0.250001\n");
  spell_kept<kRising>(rising, text, 1.0);
  EXPECT_EQ(text_of(text), "1\n");
}

TEST(KeptSpellingSequenceEnds, ReachTheirBounds) {
  // The rows that run into 0 and 1 do get there, so the bounded values are
  // checked too.
  double value = 0.000100003;
  for (int i = 1; i < 30000; ++i) {
    value = std::fmax(value - 5e-9, 0.0);
  }
  EXPECT_EQ(value, 0.0);
  value = 0.999998;
  for (int i = 1; i < 2000; ++i) {
    value = std::fmin(value + 3e-9, 1.0);
  }
  EXPECT_EQ(value, 1.0);
}

}  // namespace
}  // namespace strategy_batch
