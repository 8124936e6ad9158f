// The fast route of the six-digit rounding, called alone, against the
// exact route: around every rounding point of every decade that it serves,
// where it must decline within 1/4 of a unit and decide beyond 3/4, far
// from them, where it must decide, and outside its decades, where it
// declines every value. A margin wider than its proof needs, or a window
// one digit too wide, still writes right texts, since the exact route
// takes what the fast one declines; only these tests see which route a
// value took.
#include "text/decade_rounding.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "printf_oracle.hpp"
#include "text/probability_text.hpp"
#include "writer_spellings.hpp"

namespace strategy_batch {
namespace {

using testing::printf_hex;

// A decade that the fast route serves: its exponent, and 10^(5 - exponent).
struct Decade {
  int exponent;
  std::uint64_t scale;
};
constexpr Decade kServed[] = {{-1, 1000000}, {-2, 10000000}, {-3, 100000000}};

// How far the exact value * scale + 1/2 lies from the nearest whole number,
// the rounding point, in units of 2^-32, from the exact 128-bit product:
// its fraction is the product's low word plus one half.
double distance_from_rounding_point(double value, std::uint64_t scale) {
  const ExactBinary exact = exact_binary(value);
  const UInt128 product = multiply(exact.significand << (64U - exact.shift), scale);
  const std::uint64_t fraction = product.low + (std::uint64_t{1} << 63);
  const std::uint64_t distance = fraction < (std::uint64_t{1} << 63) ? fraction : 0 - fraction;
  return std::ldexp(static_cast<double>(distance), -32);
}

// What the fast route must do with `value` of a served decade, as its
// proof says: decline within 1/4 of a unit of the rounding point, decide
// every value more than 3/4 of a unit from it, and, whenever it decides,
// give the exact route's digits. Counts both routes, and fails the test for
// each value where it does otherwise (naming the first ten). Returns the
// value's distance from the rounding point.
struct RouteCheck {
  long fast = 0;
  long declined = 0;
  long failures = 0;

  double check(double value, const Decade& decade) {
    const double distance = distance_from_rounding_point(value, decade.scale);
    const std::uint32_t fast_digits =
        round_in_decade_fast(static_cast<double>(decade.scale), value);
    const std::uint32_t exact_digits = round_in_decade(decade.scale, value);
    std::string error;
    if (fast_digits == kDeclined) {
      ++declined;
      if (distance > 0.75 && exact_digits > 100000 && exact_digits < 1000000) {
        error = "declined, " + std::to_string(distance) + " units from the rounding point";
      }
    } else {
      ++fast;
      if (distance < 0.25) {
        error = "decided " + std::to_string(fast_digits) + " within " + std::to_string(distance) +
                " units of the rounding point";
      } else if (fast_digits != exact_digits) {
        error = "gave " + std::to_string(fast_digits) + ", the exact route " +
                std::to_string(exact_digits);
      }
    }
    if (!error.empty() && ++failures <= 10) {
      ADD_FAILURE() << printf_hex(value) << " in the decade of 10^" << decade.exponent << ": "
                    << error;
    }
    return distance;
  }
};

// The next double up or down from a positive finite `value`, by its bits.
double next_up(double value) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + 1);
}
double next_down(double value) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) - 1);
}

// The rounding points of a decade that doubles hit exactly: (2k + 1) / 2
// times 10^(exponent - 5), a double when 5^(5 - exponent) divides 2k + 1.
// Every such tie in the decade, each with the digits k on either side of it
// even and odd in turn.
std::vector<double> exact_ties(const Decade& decade) {
  std::uint64_t fives = 1;
  for (int i = decade.exponent; i < 5; ++i) {
    fives *= 5;
  }
  std::vector<double> ties;
  for (std::uint64_t odd = fives; odd < 2 * 1000000; odd += 2 * fives) {
    if (odd > 2 * 100000) {
      ties.push_back(static_cast<double>(odd) / (2.0 * static_cast<double>(decade.scale)));
    }
  }
  return ties;
}

TEST(FastRounding, DeclinesExactTiesAndAgreesAroundThem) {
  for (const Decade& decade : kServed) {
    SCOPED_TRACE("decade of 10^" + std::to_string(decade.exponent));
    RouteCheck route;
    const std::vector<double> ties = exact_ties(decade);
    ASSERT_GE(ties.size(), 2U);
    for (const double tie : ties) {
      EXPECT_EQ(distance_from_rounding_point(tie, decade.scale), 0.0) << printf_hex(tie);
      // Walking by ulps from 40 below the tie to 40 above it.
      double value = tie;
      for (int i = 0; i < 40; ++i) {
        value = std::nextafter(value, 0.0);
      }
      for (int i = -40; i <= 40; ++i, value = std::nextafter(value, 1.0)) {
        route.check(value, decade);
      }
    }
    EXPECT_EQ(route.failures, 0);
    EXPECT_GE(route.declined, static_cast<long>(ties.size())) << "every tie is declined";
    EXPECT_GT(route.fast, route.declined) << "most values next to a tie are decided";
  }
}

// Every rounding point of each decade, k + 1/2 for the digits k from
// 100000 to 999999, and every double within one unit of it: from the
// double nearest it, down and then up, until a double lies farther. The
// whole of the margin that the proof allows, from 1/4 to 3/4 of a unit,
// lies in that window, so a margin a unit wider than the proof's, or a
// route that declines too little anywhere, fails here.
TEST(FastRounding, EveryDoubleWithinAUnitOfEveryRoundingPoint) {
  for (const Decade& decade : kServed) {
    SCOPED_TRACE("decade of 10^" + std::to_string(decade.exponent));
    RouteCheck route;
    const auto scale = static_cast<double>(decade.scale);
    for (std::uint32_t digits = 100000; digits <= 999999; ++digits) {
      const double nearest = (digits + 0.5) / scale;
      for (double value = nearest; route.check(value, decade) <= 1.0;) {
        value = next_down(value);
      }
      for (double value = next_up(nearest); route.check(value, decade) <= 1.0;) {
        value = next_up(value);
      }
      if (route.failures > 10) {
        FAIL() << "more than ten values misjudged; stopped at the digits " << digits;
      }
    }
    EXPECT_EQ(route.failures, 0);
  }
}

// Far from every rounding point the fast route decides: one that never
// ran would leave every value to the exact route, and write the same.
TEST(FastRounding, DecidesValuesFarFromRoundingPoints) {
  std::mt19937_64 generator(20270104);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (const Decade& decade : kServed) {
    SCOPED_TRACE("decade of 10^" + std::to_string(decade.exponent));
    const double low = std::pow(10.0, decade.exponent);
    RouteCheck route;
    for (int i = 0; i < 100000; ++i) {
      route.check(low * (1.0 + 9.0 * uniform(generator)), decade);
    }
    EXPECT_EQ(route.failures, 0);
    EXPECT_GT(route.fast, 99000);
  }
}

// Values outside a decade, at its edges and past them, and values that no
// decade holds: the fast route declines each, and the writers' text of it,
// reached through the exact route or std::to_chars, is what %g writes.
TEST(FastRounding, DeclinesWhatLiesOutsideItsDecade) {
  struct Row {
    const char* name;
    double scale;
    double value;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {"below the decade of 0.1", 1e6, 0.0999999},
      {"the decade of 0.1's lowest digits", 1e6, 0.1},
      {"1 in the decade of 0.1", 1e6, 1.0},
      {"the carry to 1", 1e6, 0.9999996},
      {"the carry to 0.1", 1e7, 0.09999996},
      {"digits 1,000,000 to 1,048,575", 1e7, 0.1048},
      {"the carry to 0.01", 1e8, 0.009999996},
      {"below the decade of 0.001", 1e8, 0.00099999},
      {"a value of 10^-4's decade, which it does not serve", 0.0, 0.00012345},
      {"below 2^-12", 0.0, 0x1p-13},
      {"0", 1e6, 0.0},
      {"a residue", 1e6, 2.2204460492503131e-16},
      {"a negative residue", 1e6, -2.2204460492503131e-16},
      {"a negative value", 1e6, -0.5},
      {"NaN", 1e6, nan},
      {"infinity", 1e6, infinity},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(round_in_decade_fast(row.scale, row.value), kDeclined) << row.name;
    if (row.value >= 0.0 && row.value <= 1.0) {
      EXPECT_EQ(testing::writer_spelling_errors(row.value), "") << row.name;
    }
  }
}

// As the writers hold their texts, the fast route serves the decades of
// 0.1 to 0.001 and no other: a text of the decade of 10^-4, or one that
// keeps no decade, declines every value, so that the values below 2^-12
// still reach std::to_chars.
TEST(FastRounding, ServesTheWritersTextsOfItsDecadesOnly) {
  struct Row {
    double value;
    bool served;
  };
  for (const Row row : {Row{0.5, true}, Row{0.05, true}, Row{0.005, true}, Row{0.0005, false},
                        Row{0x1p-13, false}, Row{0.0, false}, Row{1.0, false}}) {
    const KeptText kept = spell_afresh(row.value);
    const double nearby = row.value * (1.0 + 1e-9);
    EXPECT_EQ(round_in_decade_fast(kept.fast_scale, nearby) != kDeclined, row.served)
        << printf_hex(row.value);
  }
}

}  // namespace
}  // namespace strategy_batch
