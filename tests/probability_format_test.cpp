// The exact rounding's half-to-even decision, and the references the other
// suites lean on: snprintf as C99 spells it, and the settings that size the
// long checks.
#include "probability_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "printf_oracle.hpp"
#include "test_settings.hpp"

namespace strategy_batch {
namespace {

using testing::printf_g;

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
