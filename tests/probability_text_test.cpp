// Every probability the writers spell is checked against snprintf("%g")
// byte for byte, in each way the writers come to its text: spelled afresh,
// or kept from a neighbouring value and moved to it. Then sequences of
// values moving by small steps, as the linear strategy's probabilities do,
// through changes of decade, exact ties, the edge of six-digit rounding and
// the bounds at 0 and 1. Then the half-to-even decision of the exact
// rounding, and the references these checks lean on: snprintf as C99
// spells it, and the settings that size the long checks.
#include "text/probability_text.hpp"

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
#include "writer_spellings.hpp"

namespace strategy_batch {
namespace {

using testing::chunk_text;
using testing::printf_g;
using testing::printf_hex;
using testing::spells_as_printf;
using testing::whole_number_setting;
using testing::writer_spelling_errors;
using testing::writer_spellings;

// Compares values against the oracle, stopping after ten mismatches so a
// broken formatter does not flood the log.
class DifferentialCheck {
 public:
  void check(double value) {
    ++checked_;
    if (mismatches_ >= 10) {
      return;
    }
    const std::string errors = writer_spelling_errors(value);
    if (!errors.empty()) {
      ++mismatches_;
      ADD_FAILURE() << errors;
    }
  }
  // A value of a walk as the writers take it: spelled afresh, and by the
  // kept spelling of the walk's value before, which takes it on.
  void check_walk(double value, KeptText& kept) {
    ++checked_;
    update_text(kept, value);
    if (mismatches_ >= 10) {
      return;
    }
    const ::testing::AssertionResult afresh =
        spells_as_printf(chunk_text(spell_afresh(value).text), value);
    const ::testing::AssertionResult walked = spells_as_printf(chunk_text(kept.text), value);
    if (!afresh || !walked) {
      ++mismatches_;
      ADD_FAILURE() << (afresh ? "" : "afresh: " + std::string(afresh.message()) + "\n")
                    << (walked ? "" : "kept: " + std::string(walked.message()));
    }
  }
  long checked() const { return checked_; }

 private:
  long checked_ = 0;
  int mismatches_ = 0;
};

struct SpellingCase {
  const char* name;
  double value;
  const char* expected;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const SpellingCase& row, std::ostream* out) { *out << row.name; }

// Each row pins one rule of the spelling.
const SpellingCase kSpellings[] = {
    {"zero_is_one_digit", 0.0, "0"},
    {"one_is_one_digit", 1.0, "1"},
    {"trailing_zeros_removed", 0.45, "0.45"},
    {"six_significant_digits", 0.0818181818181818, "0.0818182"},
    {"two_to_minus_53_is_scientific", 0x1p-53, "1.11022e-16"},
    {"two_to_minus_54_is_scientific", 0x1p-54, "5.55112e-17"},
    {"largest_below_one_rounds_to_one", 0x1.fffffffffffffp-1, "1"},
    {"scientific_trailing_zeros_removed", 2.498001805406602e-16, "2.498e-16"},
    {"carry_to_one", 0.9999995, "1"},
    {"carry_to_next_decade", 0.09999996, "0.1"},
    {"carry_from_below_1e_minus_4_to_plain", 0.0000999999996, "0.0001"},
    {"smallest_plain_decade", 0.000123456789, "0.000123457"},
    {"just_below_1e_minus_4_is_scientific", 0.0000999994, "9.99994e-05"},
    // 2^-10 = 0.0009765625 has a 5 in the seventh digit and nothing after:
    // the tie goes to the even neighbour 0.000976562.
    {"tie_rounds_down_to_even", 0x1p-10, "0.000976562"},
    // 19/128 = 0.1484375: the tie goes up to the even 0.148438.
    {"tie_rounds_up_to_even", 19.0 / 128.0, "0.148438"},
    {"negative_zero_keeps_sign", -0.0, "-0"},
    {"negative_value", -0.25, "-0.25"},
    {"above_one", 1.0000000000000002, "1"},
    {"subnormal", 0x1p-1074, "4.94066e-324"},
};

class ProbabilitySpelling : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(ProbabilitySpelling, MatchesPrintf) {
  const SpellingCase& row = GetParam();
  for (const testing::WriterSpelling& spelling : writer_spellings(row.value)) {
    EXPECT_EQ(spelling.text, std::string(row.expected) + "\n") << spelling.route;
  }
  EXPECT_EQ(printf_g(row.value), row.expected) << "the row itself disagrees with %g";
}

INSTANTIATE_TEST_SUITE_P(Rules, ProbabilitySpelling, ::testing::ValuesIn(kSpellings),
                         [](const auto& test) { return std::string(test.param.name); });

// All values the linear strategy walks through for a card count, in order,
// each spelled afresh and kept from the card before, as the writers keep
// them; and the unbounded residues of the last card, outside [0, 1], in
// every way the writers could meet them.
void check_linear_values(DifferentialCheck& check, std::int32_t card_count) {
  testing::LinearProbabilities probabilities(card_count);
  KeptText check_fold_text = spell_afresh(probabilities.check_fold);
  KeptText bet_call_text = spell_afresh(probabilities.bet_call);
  for (std::int32_t card = 1;; ++card) {
    check.check_walk(probabilities.check_fold, check_fold_text);
    check.check_walk(probabilities.bet_call, bet_call_text);
    if (card >= card_count) {
      return;
    }
    probabilities.advance();
    for (const double sum : {probabilities.check_fold_sum, probabilities.bet_call_sum}) {
      if (sum < 0 || sum > 1.0) {
        check.check(sum);
      }
    }
  }
}

TEST(ProbabilityDifferential, EveryLinearStrategyValue) {
  DifferentialCheck check;
  for (std::int32_t card_count = 1; card_count <= 3000; ++card_count) {
    check_linear_values(check, card_count);
  }
  check_linear_values(check, 100003);
  check_linear_values(check, 1000001);
  EXPECT_GT(check.checked(), 2 * (4500000 + 100003 + 1000001));
}

// STRATEGY_BATCH_RANDOM_COUNT raises (or, under the sanitizers, lowers) the
// number of random values; the default is ten million.
long random_count() { return whole_number_setting("STRATEGY_BATCH_RANDOM_COUNT", 10000000L); }

TEST(ProbabilityDifferential, SeededRandomValuesInUnitRange) {
  std::mt19937_64 generator(20261221);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // Half the values are uniform in [0, 1); the other half have a uniform
  // random significand and a binary exponent spread over [-20, -1], so the
  // decades near 1e-4, where the notation switches, get as many as 0.5 does.
  std::uniform_int_distribution<int> exponent(-20, -1);
  DifferentialCheck check;
  const long count = random_count();
  testing::route_count = {};
  for (long i = 0; i < count; i += 2) {
    check.check(uniform(generator));
    check.check(std::ldexp(1.0 + uniform(generator), exponent(generator)));
  }
  EXPECT_GE(check.checked(), count);
  EXPECT_GT(testing::route_count.fast, count / 2) << "the fast route decides most values";
}

TEST(ProbabilityDifferential, ExactTiesRoundToEven) {
  // A tie has exactly seven significant digits T ending in 5, so it is
  // T * 10^(x - 6) for its decimal exponent x. Being a binary fraction,
  // 5^(6 - x) divides T; with T below 10^7 that leaves x >= -4, and the tie
  // is c * 2^(x - 6) for an odd c with c * 5^(6 - x) in [10^6, 10^7).
  DifferentialCheck check;
  long ties = 0;
  for (int x = -5; x <= -1; ++x) {
    std::int64_t power_of_five = 1;
    for (int i = 0; i < 6 - x; ++i) {
      power_of_five *= 5;
    }
    for (std::int64_t c = 1; c * power_of_five < 10000000; c += 2) {
      if (c * power_of_five < 1000000) {
        continue;
      }
      const double tie = std::ldexp(static_cast<double>(c), x - 6);
      ASSERT_EQ(tie * std::pow(10.0, 6 - x), static_cast<double>(c * power_of_five))
          << printf_hex(tie) << " is not a tie";
      check.check(tie);
      check.check(std::nextafter(tie, 0.0));
      check.check(std::nextafter(tie, 2.0));
      ++ties;
    }
  }
  EXPECT_EQ(ties, 58 + 12 + 3 + 1);  // one count per decade, 0.1 down to 0.0001
}

TEST(ProbabilityDifferential, NeighboursOfRoundingBoundariesNearPowersOfTen) {
  // Around each power of ten from 1e-5 to 1, the thousand midpoints below
  // it (999999.5, 999998.5, ... units of the decade below) and above it
  // (100000.5, 100001.5, ...), each with both neighbouring doubles.
  DifferentialCheck check;
  for (int power = -5; power <= 0; ++power) {
    for (int i = 0; i < 1000; ++i) {
      char text[64];
      std::snprintf(text, sizeof text, "%d.5e%d", 999999 - i, power - 6);
      const double below = std::strtod(text, nullptr);
      std::snprintf(text, sizeof text, "%d.5e%d", 100000 + i, power - 5);
      const double above = std::strtod(text, nullptr);
      for (const double boundary : {below, above}) {
        check.check(boundary);
        check.check(std::nextafter(boundary, 0.0));
        check.check(std::nextafter(boundary, 2.0));
      }
    }
    const double power_of_ten = std::pow(10.0, power);
    check.check(power_of_ten);
    check.check(std::nextafter(power_of_ten, 0.0));
    check.check(std::nextafter(power_of_ten, 2.0));
  }
  EXPECT_EQ(check.checked(), 6 * (6000 + 3));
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
  KeptText kept = spell_afresh(value);
  int mismatches = 0;
  for (int i = 0; i < row.count && mismatches < 10; ++i) {
    if (i > 0) {
      // Moved and bounded the way the strategy moves its probabilities.
      if (row.motion == kFalling) {
        value -= row.step;
        value = value < 0 ? 0.0 : value;
        update_text(kept, value);
      } else {
        value += row.step;
        value = value > 1.0 ? 1.0 : value;
        update_text(kept, value);
      }
    }
    const ::testing::AssertionResult result = spells_as_printf(chunk_text(kept.text), value);
    if (!result) {
      ++mismatches;
      ADD_FAILURE() << "value " << i << ", " << result.message();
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
    KeptText kept = spell_afresh(values[0]);
    for (const double value : values) {
      update_text(kept, value);
      EXPECT_TRUE(spells_as_printf(chunk_text(kept.text), value));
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
          KeptText kept = text_of_digits(from, decade);
          update_text(kept, value);
          const ::testing::AssertionResult result = spells_as_printf(chunk_text(kept.text), value);
          if (!result && ++mismatches <= 10) {
            ADD_FAILURE() << "from " << from << " to " << to << " in decade " << decade << ": "
                          << result.message();
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Every n * 2^-p in [1e-4, 1) for p up to kFractionBits, with every bit
// pattern of the fraction that short binary fractions have, ties among them:
// spelled in every way the writers come to a text (writer_spellings).
// Unlike the bounds of each spelling, this reaches the values between two
// bounds, where a rounding that is not monotone goes wrong.
// STRATEGY_BATCH_FRACTION_STRIDE takes every so many of them.
TEST(ExactBinaryFractions, EveryPathAgreesWithSnprintf) {
  constexpr int kFractionBits = 24;
  const long stride = whole_number_setting("STRATEGY_BATCH_FRACTION_STRIDE", 1);
  const auto first = static_cast<long>(std::ceil(1e-4 * std::ldexp(1.0, kFractionBits)));
  const long end = 1L << kFractionBits;
  testing::route_count = {};
  int mismatches = 0;
  for (long n = first; n < end && mismatches < 10; n += stride) {
    const std::string errors =
        writer_spelling_errors(std::ldexp(static_cast<double>(n), -kFractionBits));
    if (!errors.empty()) {
      ++mismatches;
      ADD_FAILURE() << errors;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The exact ties lie here, which the fast route declines.
  EXPECT_GT(testing::route_count.fast, 0);
  EXPECT_GT(testing::route_count.declined, 0);
}

// ---- The half-to-even decision, and the references -------------------------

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

// The oracle itself must follow C99: two exponent digits at least. The C
// library of Windows (msvcrt) writes three unless the tests take MinGW's
// own stdio.
TEST(PrintfOracle, SpellsExponentsAsC99) {
  EXPECT_EQ(printf_g(0x1p-53), "1.11022e-16");
  EXPECT_EQ(printf_g(1e-5), "1e-05");
  EXPECT_EQ(printf_g(1e-100), "1e-100");
}

TEST(TestSettings, CountsAreWholeNumbersOnly) {
  EXPECT_EQ(testing::parse_whole_number("1000000000"), 1000000000L);
  EXPECT_EQ(testing::parse_whole_number("7"), 7L);
  // atol would read these as 1, 10, -3 and 0, and the check would shrink.
  for (const char* text : {"1e9", "10k", "-3", "", " 5", "5 ", "0", "0x10"}) {
    EXPECT_EQ(testing::parse_whole_number(text), std::nullopt) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace strategy_batch
