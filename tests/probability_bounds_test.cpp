// The bounds of a spelling are checked against snprintf("%g"): the bound
// itself spells the same six digits and the next double beyond it does not.
// At both bounds of every spelling, and just beyond them, every way the
// writers come to a text must spell as snprintf does. That pins where each
// spelling starts and ends; the doubles in between are left to the sampled
// suites, since a rounding that is not monotone could still go wrong there.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

#include "chunk_text.hpp"
#include "printf_oracle.hpp"
#include "test_settings.hpp"
#include "text/probability_text.hpp"
#include "text/wide_integer.hpp"
#include "writer_spellings.hpp"

namespace strategy_batch {
namespace {

// ---- The bounds, by a route of their own ---------------------------------
// The doubles that round to the same six digits, found exactly, by a route
// of their own (a division and one exact comparison) rather than the
// rounding's. With snprintf as the judge of the bounds, the checks below
// find that each spelling starts and ends at the right double. A rounding
// right at every bound is right everywhere only if it is also monotone,
// which the sampled suites test but do not prove.

// Read as integers, the bits of the positive doubles count them in order.
double up(double value) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + 1); }
double down(double value) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) - 1); }

// `value` << `shift` as a 128-bit number, for shift < 128; the caller
// guarantees that nothing is shifted out.
inline UInt128 shift_left(std::uint64_t value, unsigned shift) {
  if (shift >= 64) {
    return {0, value << (shift - 64)};
  }
  if (shift == 0) {
    return {value, 0};
  }
  return {value << shift, value >> (64 - shift)};
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int compare(const UInt128& a, const UInt128& b) {
  if (a.high != b.high) {
    return a.high < b.high ? -1 : 1;
  }
  if (a.low != b.low) {
    return a.low < b.low ? -1 : 1;
  }
  return 0;
}

// A rounding boundary: the real number numerator / denominator, where a
// value rounds up to the digits above it and down to the digits below.
struct Boundary {
  std::uint64_t numerator;    // below 2^22
  std::uint64_t denominator;  // 2 * 10^k, k at most 10, so below 2^35
};

// -1, 0 or 1 as the positive normal double `value` is below, on or above
// the boundary, exactly: with value = m * 2^-s, m * denominator against
// numerator * 2^s. Both products stay below 2^90 for values in [2^-16, 2].
int compare_to(double value, const Boundary& boundary) {
  const ExactBinary exact = exact_binary(value);
  return compare(multiply(exact.significand, boundary.denominator),
                 shift_left(boundary.numerator, exact.shift));
}

// IEC 559 (IEEE 754) division is correctly rounded, and numerator and
// denominator are exact doubles, so their quotient is the double nearest
// the boundary: it lies within half a gap of it, and of the boundary's two
// neighbouring doubles it is the one on its own side.
static_assert(std::numeric_limits<double>::is_iec559);
double nearest_double(const Boundary& boundary) {
  return static_cast<double>(boundary.numerator) / static_cast<double>(boundary.denominator);
}

// The smallest double at or above the boundary (strictly above when
// `take_boundary` is false).
double lowest_at_or_above(const Boundary& boundary, bool take_boundary) {
  const double nearest = nearest_double(boundary);
  const int side = compare_to(nearest, boundary);
  return side < 0 || (side == 0 && !take_boundary) ? up(nearest) : nearest;
}

// The largest double at or below the boundary (strictly below when
// `take_boundary` is false).
double highest_at_or_below(const Boundary& boundary, bool take_boundary) {
  const double nearest = nearest_double(boundary);
  const int side = compare_to(nearest, boundary);
  return side > 0 || (side == 0 && !take_boundary) ? down(nearest) : nearest;
}

// 2 * 10^k for the scales 5 to 9 of the six digits and the decade below
// the smallest (k = 10).
constexpr std::uint64_t kTwiceTenTo[] = {
    2, 20, 200, 2000, 20000, 200000, 2000000, 20000000, 200000000, 2000000000, 20000000000};

// The digits d at exponent x stand for d * 10^(x - 5); the values that
// round to them reach down to the halfway point (d - 1/2) * 10^(x - 5), or
// for d = 100000 to the halfway point of the decade below, 999999.5 *
// 10^(x - 6). A value exactly halfway goes to the even digits, and d and
// its lower neighbour differ in parity (1000000, the even neighbour of
// 999999, is the same number as 100000), so d takes its lower halfway
// point exactly when d is even.
double lowest_double_rounding_to(std::uint32_t digits, int exponent) {
  const auto scale = static_cast<unsigned>(5 - exponent);
  const Boundary boundary = digits == 100000
                                ? Boundary{2 * 999999 + 1, kTwiceTenTo[scale + 1]}
                                : Boundary{2 * std::uint64_t{digits} - 1, kTwiceTenTo[scale]};
  return lowest_at_or_above(boundary, digits % 2 == 0);
}

// Up to the halfway point (d + 1/2) * 10^(x - 5), itself included when d is
// even (for d = 999999 the halfway point goes to 1000000, the next decade).
double highest_double_rounding_to(std::uint32_t digits, int exponent) {
  const auto scale = static_cast<unsigned>(5 - exponent);
  const Boundary boundary{2 * std::uint64_t{digits} + 1, kTwiceTenTo[scale]};
  return highest_at_or_below(boundary, digits % 2 == 0);
}

// ---- The checks ------------------------------------------------------------

using testing::chunk_text;
using testing::printf_g;
using testing::printf_hex;
using testing::spells_as_printf;

// Six rounded digits: digits * 10^(exponent - 5).
struct SixDigits {
  std::uint32_t digits;
  int exponent;
};

// The six digits that %g rounds `value` to, in [1e-4, 1], read from
// snprintf's %.5e, so that the bounds checked are those of the judge.
SixDigits printf_digits(double value) {
  const std::string text = testing::printf_text("%.5e", value);
  std::string digits = text.substr(0, 1) + text.substr(2, 5);
  return {static_cast<std::uint32_t>(std::stoul(digits)), std::stoi(text.substr(8))};
}

double lowest_of(SixDigits rounded) {
  return lowest_double_rounding_to(rounded.digits, rounded.exponent);
}
double highest_of(SixDigits rounded) {
  return highest_double_rounding_to(rounded.digits, rounded.exponent);
}

// The %g text of the six digits `digits` at decimal exponent `exponent`
// (-4 to -1): "0.", the zeros after the point, the digits without their
// trailing zeros.
std::string six_digit_spelling(std::uint32_t digits, int exponent) {
  std::string text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0');
  text += std::to_string(digits);
  text.erase(text.find_last_not_of('0') + 1);
  return text;
}

// Empty when both bounds of the spelling are exact and the writers agree
// there, else what is wrong. Each bound spells `text` as snprintf writes
// it, and the double beyond each bound spells otherwise. Every way the
// writers come to a text spells both bounds so, and a kept text does too,
// coming from the double below the lowest bound and going on to the double
// above the highest, as a rising probability does, and back. Should the
// fast route decide a bound, it agrees with the exact one.
std::string bound_spelling_errors(SixDigits rounded, const std::string& text) {
  const double lowest = lowest_of(rounded);
  const double highest = highest_of(rounded);
  std::string errors;
  const auto expect = [&](bool holds, const char* what, double value) {
    if (!holds) {
      errors += "\"" + text + "\": " + what + " " + printf_hex(value) + " (snprintf \"" +
                printf_g(value) + "\")\n";
    }
  };
  expect(printf_g(lowest) == text, "lowest bound spells otherwise", lowest);
  expect(printf_g(highest) == text, "highest bound spells otherwise", highest);
  for (const double bound : {lowest, highest}) {
    errors += testing::fast_route_error(bound);
    for (const testing::WriterSpelling& spelling : testing::writer_spellings(bound)) {
      expect(spelling.text == text + "\n", spelling.route, bound);
    }
  }
  expect(printf_g(down(lowest)) != text, "below the lowest bound still spells the same",
         down(lowest));
  expect(printf_g(up(highest)) != text, "above the highest bound still spells the same",
         up(highest));
  const auto expect_kept = [&](double from, std::initializer_list<double> values) {
    KeptText kept = spell_afresh(from);
    for (const double value : values) {
      update_text(kept, value);
      const ::testing::AssertionResult result = spells_as_printf(chunk_text(kept.text), value);
      if (!result) {
        errors += "\"" + text + "\": kept text " + result.message() + "\n";
      }
    }
  };
  expect_kept(down(lowest), {lowest, highest, up(highest)});
  expect_kept(up(highest), {highest, lowest, down(lowest)});
  return errors;
}

// Empty when both bounds of value's spelling are exact and contain it, else
// what is wrong.
std::string bound_errors(double value) {
  const std::string text = printf_g(value);
  const SixDigits rounded = printf_digits(value);
  std::string errors;
  if (!(lowest_of(rounded) <= value && value <= highest_of(rounded))) {
    errors = printf_hex(value) + " (\"" + text + "\") lies outside the bounds of its digits\n";
  }
  return errors + bound_spelling_errors(rounded, text);
}

struct BoundCase {
  const char* name;
  double value;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const BoundCase& row, std::ostream* out) { *out << row.name; }

const BoundCase kBoundCases[] = {
    {"middle_of_a_decade", 0.45},
    {"seven_digit_value", 0.0818181818181818},
    // 19/128 = 0.1484375 is a tie that goes up to the even 0.148438, and
    // 2^-10 = 0.0009765625 one that goes down to the even 0.000976562.
    {"tie_taken_by_the_digits_above", 19.0 / 128.0},
    {"just_below_a_tie_going_up", down(19.0 / 128.0)},
    {"tie_taken_by_the_digits_below", 0x1p-10},
    {"just_above_a_tie_going_down", up(0x1p-10)},
    // The digits 100000 reach down into the decade below.
    {"one", 1.0},
    {"largest_below_one", down(1.0)},
    {"last_digits_below_one", 0.999999},
    {"tenth", 0.1},
    {"last_digits_below_a_tenth", 0.0999999},
    {"hundredth", 0.01},
    {"thousandth", 0.001},
    // The lowest double spelled 0.0001 lies below 1e-4, in the
    // scientific notation's range of values.
    {"smallest_value_rounded_in_integers", 1e-4},
    {"last_digits_of_the_smallest_decade", 0.000999999},
    {"start_of_check_fold", 0.9},
    {"start_of_bet_call", 0.1},
};

class SpellingBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(SpellingBounds, AreTheLastDoublesWithTheSameText) {
  EXPECT_EQ(bound_errors(GetParam().value), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, SpellingBounds, ::testing::ValuesIn(kBoundCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SpellingBoundsAtTies, EvenDigitsTakeTheTie) {
  // 0.1484375 rounds to 0.148438: the tie is the lowest double of those
  // digits, and the double below it is the highest of 0.148437.
  EXPECT_EQ(lowest_double_rounding_to(148438, -1), 19.0 / 128.0);
  EXPECT_EQ(highest_double_rounding_to(148437, -1), down(19.0 / 128.0));
  // 0.0009765625 rounds to 0.000976562: the tie is the highest double of
  // those digits.
  EXPECT_EQ(highest_double_rounding_to(976562, -4), 0x1p-10);
  EXPECT_EQ(lowest_double_rounding_to(976563, -4), up(0x1p-10));
}

TEST(SpellingBoundsAtDecades, MeetAcrossTheChangeOfExponent) {
  // The highest double of 0.0999999 and the lowest of 0.1 are neighbours,
  // and likewise below 1 and below 0.001.
  EXPECT_EQ(up(highest_double_rounding_to(999999, -2)), lowest_double_rounding_to(100000, -1));
  EXPECT_EQ(up(highest_double_rounding_to(999999, -1)), lowest_double_rounding_to(100000, 0));
  EXPECT_EQ(up(highest_double_rounding_to(999999, -4)), lowest_double_rounding_to(100000, -3));
  // Neighbouring digits within a decade meet as well.
  EXPECT_EQ(up(highest_double_rounding_to(450000, -1)), lowest_double_rounding_to(450001, -1));
}

TEST(SpellingBoundsAtClamps, OneHoldsUpToTheClampAndZeroIsOutside) {
  // bet_call_prob is bounded to 1.0, which keeps the text "1".
  EXPECT_GE(highest_double_rounding_to(100000, 0), 1.0);
  EXPECT_EQ(printf_g(lowest_double_rounding_to(100000, 0)), "1");
  // check_fold_prob is bounded to 0, which no six digits of [1e-4, 1] reach.
  EXPECT_GT(lowest_double_rounding_to(100000, -4), 0.0);
}

// Every six-digit spelling of [1e-4, 1]: 100000 to 999999 in each of the
// four decades of [1e-4, 1), and 1; the writers round those of [2^-12, 1)
// in integers and leave the rest to std::to_chars. STRATEGY_BATCH_BOUND_STRIDE checks
// every so many digits instead, where snprintf is slow (the sanitizers,
// emulation); the first and last digits of each decade are always checked.
TEST(SpellingBoundsOfEverySpelling, AreExactAgainstSnprintf) {
  const long stride = testing::whole_number_setting("STRATEGY_BATCH_BOUND_STRIDE", 1);
  testing::route_count = {};
  long checked = 0;
  int failures = 0;
  const auto check = [&](SixDigits rounded, const std::string& text) {
    ++checked;
    const std::string errors = bound_spelling_errors(rounded, text);
    if (!errors.empty() && failures++ < 10) {
      ADD_FAILURE() << errors;
    }
  };
  for (int exponent = -4; exponent <= -1; ++exponent) {
    for (std::uint32_t digits = 100000; digits <= 999999;
         digits += static_cast<std::uint32_t>(stride)) {
      check({digits, exponent}, six_digit_spelling(digits, exponent));
    }
    check({999999, exponent}, six_digit_spelling(999999, exponent));
  }
  check({100000, 0}, "1");
  EXPECT_EQ(failures, 0);
  EXPECT_GE(checked, 4 * 900000 / stride + 1);
  // A bound lies within a unit of 2^-32 of its rounding point, where the
  // fast route declines: the exact route spells the bounds.
  EXPECT_GT(testing::route_count.declined, 0);
}

TEST(SpellingBoundsDifferential, SeededRandomValues) {
  std::mt19937_64 generator(20261222);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-13, -1);
  int failures = 0;
  for (int i = 0; i < 100000 && failures < 10; ++i) {
    // Uniform in [0.0001, 1) for half the values, spread over the binary
    // exponents for the other half.
    double value =
        i % 2 == 0 ? uniform(generator) : std::ldexp(1.0 + uniform(generator), exponent(generator));
    if (!(value >= 1e-4 && value <= 1.0)) {
      continue;
    }
    const std::string errors = bound_errors(value);
    if (!errors.empty()) {
      ADD_FAILURE() << errors;
      ++failures;
    }
  }
}

}  // namespace
}  // namespace strategy_batch
