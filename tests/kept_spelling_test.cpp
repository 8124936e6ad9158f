// Sequences of values moving by small steps, as the linear strategy's
// probabilities do: every kept or respelled text must be the one snprintf
// gives for the value at hand, through changes of decade, exact ties, the
// edge of six-digit rounding and the bounds at 0 and 1.
#include "kept_spelling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chunk_text.hpp"
#include "printf_oracle.hpp"
#include "test_settings.hpp"

namespace strategy_batch {
namespace {

using testing::chunk_text;
using testing::printf_g;
using testing::printf_hex;

// The rounding of an exact product, decided by comparisons with one half
// rather than by its bits.
std::uint64_t rounded_by_comparison(std::uint64_t high, std::uint64_t low) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (low != kHalf) {
    return low > kHalf ? high + 1 : high;
  }
  return high % 2 == 0 ? high : high + 1;
}

// The fractions that decide the rounding: none, the least, either side of
// one half and one half itself, the most, every single bit alone and with
// one half, and seeded random words in each half.
std::vector<std::uint64_t> deciding_fractions() {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  std::vector<std::uint64_t> lows = {0, 1, kHalf - 1, kHalf, kHalf + 1, ~std::uint64_t{0}};
  for (unsigned bit = 0; bit < 64; ++bit) {
    lows.push_back(std::uint64_t{1} << bit);
    lows.push_back(kHalf | (std::uint64_t{1} << bit));
    lows.push_back(~(std::uint64_t{1} << bit));
  }
  std::mt19937_64 random(20261221);
  for (int i = 0; i < 10000; ++i) {
    const std::uint64_t word = random();
    lows.push_back(word >> 1);
    lows.push_back(word | kHalf);
  }
  return lows;
}

TEST(RoundHalfToEven, AgreesWithComparisonsForEveryDecidingFraction) {
  // Even and odd digits, at the ends of the six-digit range and inside it.
  const std::uint64_t highs[] = {100000, 100001, 123456, 123457, 999998, 999999};
  int mismatches = 0;
  for (const std::uint64_t high : highs) {
    for (const std::uint64_t low : deciding_fractions()) {
      const std::uint64_t expected = rounded_by_comparison(high, low);
      if (round_half_to_even(high, low) != expected && ++mismatches <= 10) {
        ADD_FAILURE() << "digits " << high << ", fraction 0x" << std::hex << low << std::dec
                      << ": got " << round_half_to_even(high, low) << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(RoundHalfToEven, NamedFractions) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  EXPECT_EQ(round_half_to_even(123456, 0), 123456U);
  EXPECT_EQ(round_half_to_even(123456, kHalf - 1), 123456U);
  EXPECT_EQ(round_half_to_even(123456, kHalf), 123456U) << "a tie keeps even digits";
  EXPECT_EQ(round_half_to_even(123457, kHalf), 123458U) << "a tie makes odd digits even";
  EXPECT_EQ(round_half_to_even(123456, kHalf + 1), 123457U);
  EXPECT_EQ(round_half_to_even(999999, ~std::uint64_t{0}), 1000000U) << "carries out";
}

// Which way the values of a sequence move.
enum class Motion { falling, rising };

struct SequenceCase {
  const char* name;
  Motion motion;
  double start;
  double step;
  int count;
  // The bound the row runs into and stays at, when it has one, so that the
  // texts of the bounded values are checked too.
  std::optional<double> bound = std::nullopt;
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
    {"rises_into_one_and_is_bounded_there", kRising, 0.999998, 3e-9, 2000, 1.0},
    // Below 1e-4 the scientific notation takes over, then the bound at 0.
    {"falls_out_of_six_digit_rounding_to_zero", kFalling, 0.000100003, 5e-9, 30000, 0.0},
    {"rises_into_six_digit_rounding", kRising, 0.0000999998, 3e-13, 2000},
    // Steps of a power of two, so the sums are exact and meet the ties
    // 0.1484375 (which goes up to 0.148438) and 2^-10 = 0.0009765625 (which
    // goes down to 0.000976562) exactly.
    {"rises_through_a_tie_going_up", kRising, 19.0 / 128.0 - 1000 * 0x1p-30, 0x1p-30, 2000},
    {"falls_through_a_tie_going_up", kFalling, 19.0 / 128.0 + 1000 * 0x1p-30, 0x1p-30, 2000},
    {"rises_through_a_tie_going_down", kRising, 0x1p-10 - 1000 * 0x1p-40, 0x1p-40, 2000},
    {"falls_through_a_tie_going_down", kFalling, 0x1p-10 + 1000 * 0x1p-40, 0x1p-40, 2000},
    // Steps wider than a digit: every value is spelled afresh.
    {"falls_in_large_steps_to_zero", kFalling, 0.9, 1e-3, 1000, 0.0},
    {"rises_in_large_steps_to_one", kRising, 0.1, 1e-3, 1000, 1.0},
    // A step of about a digit's width, where keeping only just pays.
    {"falls_by_steps_near_a_digit", kFalling, 0.9, 4.9e-7, 200000},
};

class KeptSpellingSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeptSpellingSequence, EveryTextIsThatOfItsValue) {
  const SequenceCase& row = GetParam();
  double value = row.start;
  KeptSpelling kept = spelling_of(value);
  int mismatches = 0;
  for (int i = 0; i < row.count && mismatches < 10; ++i) {
    if (i > 0) {
      // Moved and bounded the way the strategy moves its probabilities.
      if (row.motion == kFalling) {
        value -= row.step;
        value = value < 0 ? 0.0 : value;
        spell_kept(kept, value);
      } else {
        value += row.step;
        value = value > 1.0 ? 1.0 : value;
        spell_kept(kept, value);
      }
    }
    const std::string expected = printf_g(value) + "\n";
    if (chunk_text(kept.text) != expected) {
      ++mismatches;
      ADD_FAILURE() << "value " << i << ", " << printf_hex(value) << ": kept \""
                    << chunk_text(kept.text) << "\", %g gives \"" << printf_g(value) << "\"";
    }
  }
  if (row.bound) {
    EXPECT_EQ(value, *row.bound) << "the row should end at its bound";
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeptSpellingSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& test) { return std::string(test.param.name); });

// Values in any order, each followed by the next: a jump past the
// neighbouring digits, a change of decade either way, a carry into the next
// decade, the way back into six-digit rounding from a text spelled
// otherwise (0, 1, a tiny residue), where no digits are kept, and values
// outside [0, 1].
TEST(KeptSpellingJumps, EveryNextValueGetsItsOwnText) {
  const double sequences[][8] = {
      {0.5, 0.4, 0.0, 0.3, 0.3, 1.0, 0.5, 0.25},
      {0.25, 0.2500004, 0.2500006, 0.2500014, 0.2500015, 1.0, 1.0, 0.999999},
      {0.123459, 0.12346, 0.123461, 0.12346, 0.123459, 0.12345, 0.123449, 0.0123449},
      {0.0999996, 0.09999997, 0.1, 0.0999994, 0.00999999, 0.001, 0.000999, 0.0001},
      // Up out of a kept decade, past the values that round to its carry.
      {0.0999, 0.10000007, 0.0999, 0.1000001, 0.00999, 0.01000008, 0.5, 0.9},
      {1e-5, 2e-5, 0x1p-53, 0.0003, 0x1p-12, 0x1.fffffffffffffp-13, 0.00024, 0x1p-12},
      {0.9999995, 0.9999994, 0.9999996, 0x1.fffffffffffffp-1, 0.5, 0x1p-54, 0.0, 0.9},
      // Values that no writer spells, outside [0, 1], which must not pass
      // for values of a kept decade.
      {0.5, 1.5, 0.25, 2.0, 0.75, -0.5, 0.3, 1e300},
  };
  for (const auto& values : sequences) {
    KeptSpelling kept = spelling_of(values[0]);
    for (const double value : values) {
      spell_kept(kept, value);
      EXPECT_EQ(chunk_text(kept.text), printf_g(value) + "\n") << printf_hex(value);
    }
  }
}

// From kept digits to digits up to 99 units away in the same decade, as a
// card of a few thousand cards up to a million moves them: each last pair
// 00 to 99 of a few leading digits, each difference, each decade below 1.
// The values sit three tenths of a unit above their digits, far from any
// tie, so each rounds to the digits it is made from.
TEST(KeptSpellingSteps, EveryPairToEveryPairWithinADecade) {
  int mismatches = 0;
  for (const int decade : {-1, -2, -3, -4}) {
    for (const std::uint32_t leading : {1000U, 1234U, 5009U, 9999U}) {
      for (std::uint32_t pair = 0; pair < 100; ++pair) {
        const std::uint32_t from = leading * 100 + pair;
        for (int difference = -99; difference <= 99 && mismatches < 10; ++difference) {
          const auto to = static_cast<std::uint32_t>(static_cast<int>(from) + difference);
          if (to == from || to < 100000 || to > 999999) {
            continue;
          }
          const double value = (to + 0.3) * std::pow(10.0, decade - 5);
          KeptSpelling kept = kept_digits({from, decade});
          spell_kept(kept, value);
          if (chunk_text(kept.text) != printf_g(value) + "\n" && ++mismatches <= 10) {
            ADD_FAILURE() << "from " << from << " to " << to << " in decade " << decade << ": \""
                          << chunk_text(kept.text) << "\", %g gives \"" << printf_g(value) << "\"";
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The decade exponent of a value in [1e-4, 1), by exact comparisons: each
// of the doubles 0.1, 0.01 and 0.001 lies just above the power it stands for.
int decade_of(double value) {
  int exponent = -1;
  for (const double power : {0.1, 0.01, 0.001}) {
    if (value >= power) {
      break;
    }
    --exponent;
  }
  return exponent;
}

// Every n * 2^-p in [1e-4, 1) for p up to kFractionBits, with every bit
// pattern of the fraction that short binary fractions have, ties among them:
// spelled through the general rounding and through the kept texts of the
// neighbouring digits in the value's own decade, from below and from above.
// Unlike the bounds of each spelling, this reaches the values between two
// bounds, where a rounding that is not monotone goes wrong.
// STRATEGY_BATCH_FRACTION_STRIDE takes every so many of them.
TEST(ExactBinaryFractions, EveryPathAgreesWithSnprintf) {
  constexpr int kFractionBits = 24;
  const long stride = testing::whole_number_setting("STRATEGY_BATCH_FRACTION_STRIDE", 1);
  const auto first = static_cast<long>(std::ceil(1e-4 * std::ldexp(1.0, kFractionBits)));
  const long end = 1L << kFractionBits;
  int mismatches = 0;
  const auto check = [&](const char* path, double value, const std::string& got,
                         const std::string& expected) {
    if (got != expected && ++mismatches <= 10) {
      ADD_FAILURE() << path << ", " << printf_hex(value) << ": \"" << got << "\", %g gives \""
                    << expected << "\"";
    }
  };
  for (long n = first; n < end && mismatches < 10; n += stride) {
    const double value = std::ldexp(static_cast<double>(n), -kFractionBits);
    const std::string expected = printf_g(value);
    check("general rounding", value, chunk_text(probability_chunk(value)), expected);

    // The value's digits in its own decade, 1000000 when they carry out.
    const int decade = decade_of(value);
    const SixDigits rounded = round_to_six_digits(value);
    const std::uint32_t digits = rounded.exponent == decade ? rounded.digits : 1000000U;
    for (const std::uint32_t neighbour : {digits - 1, digits + 1}) {
      if (neighbour < 100000 || neighbour > 999999) {
        continue;
      }
      KeptSpelling kept = kept_digits({neighbour, decade});
      spell_kept(kept, value);
      check(neighbour < digits ? "kept from below" : "kept from above", value,
            chunk_text(kept.text), expected + "\n");
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace strategy_batch
