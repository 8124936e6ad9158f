// Every probability is checked against snprintf("%g") byte for byte.
#include "probability_format.hpp"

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
using testing::whole_number_setting;

std::string formatted(double value) { return chunk_text(probability_chunk(value)); }

// Compares values against the oracle, stopping after ten mismatches so a
// broken formatter does not flood the log.
class DifferentialCheck {
 public:
  void check(double value) {
    ++checked_;
    if (mismatches_ >= 10) {
      return;
    }
    const std::string expected = printf_g(value);
    const std::string actual = formatted(value);
    // The block builder appends the newline by OR-ing it in past the end.
    const TextChunk chunk = probability_chunk(value);
    const bool clean_tail = (chunk.length >= 8 || (chunk.low >> (8 * chunk.length)) == 0) &&
                            (chunk.high >> (8 * (chunk.length < 8 ? 0 : chunk.length - 8))) == 0;
    if (actual != expected || !clean_tail) {
      ++mismatches_;
      ADD_FAILURE() << printf_hex(value) << ": wrote \"" << actual << "\", %g gives \"" << expected
                    << "\"";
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
  EXPECT_EQ(formatted(row.value), row.expected);
  EXPECT_EQ(printf_g(row.value), row.expected) << "the row itself disagrees with %g";
}

INSTANTIATE_TEST_SUITE_P(Rules, ProbabilitySpelling, ::testing::ValuesIn(kSpellings),
                         [](const auto& test) { return std::string(test.param.name); });

// All values the linear strategy walks through for a card count, in order.
void check_linear_values(DifferentialCheck& check, std::int32_t card_count) {
  double check_fold = 0.9;
  double bet_call = 0.1;
  check.check(check_fold);
  check.check(bet_call);
  if (card_count < 2) {
    return;
  }
  const double step = 0.9 / static_cast<double>(card_count - 1);
  for (std::int32_t card = 1; card < card_count; ++card) {
    check_fold -= step;
    bet_call += step;
    check.check(check_fold < 0 ? 0.0 : check_fold);
    check.check(bet_call > 1.0 ? 1.0 : bet_call);
    // The unbounded residues too: they lie outside [0, 1].
    check.check(check_fold);
    check.check(bet_call);
    check_fold = check_fold < 0 ? 0.0 : check_fold;
    bet_call = bet_call > 1.0 ? 1.0 : bet_call;
  }
}

TEST(ProbabilityDifferential, EveryLinearStrategyValue) {
  DifferentialCheck check;
  for (std::int32_t card_count = 1; card_count <= 3000; ++card_count) {
    check_linear_values(check, card_count);
  }
  check_linear_values(check, 100003);
  check_linear_values(check, 1000001);
  EXPECT_GT(check.checked(), 4000000);
}

// STRATEGY_BATCH_RANDOM_COUNT raises (or, under the sanitizers, lowers) the
// number of random values; the default is ten million.
long random_count() { return whole_number_setting("STRATEGY_BATCH_RANDOM_COUNT", 10000000L); }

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

TEST(ProbabilityDifferential, SeededRandomValuesInUnitRange) {
  std::mt19937_64 generator(20261221);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  // Half the values are uniform in [0, 1); the other half have a uniform
  // random significand and a binary exponent spread over [-20, -1], so the
  // decades near 1e-4, where the notation switches, get as many as 0.5 does.
  std::uniform_int_distribution<int> exponent(-20, -1);
  DifferentialCheck check;
  const long count = random_count();
  for (long i = 0; i < count; i += 2) {
    check.check(uniform(generator));
    check.check(std::ldexp(1.0 + uniform(generator), exponent(generator)));
  }
  EXPECT_GE(check.checked(), count);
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

}  // namespace
}  // namespace strategy_batch
