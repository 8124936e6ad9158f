#include "probability_bounds.hpp"

#include <bit>
#include <cstdint>
#include <limits>

#include "wide_integer.hpp"

namespace strategy_batch {
namespace {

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

}  // namespace

// Read as integers, the bits of the positive doubles count them in order.
double up(double value) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + 1); }
double down(double value) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) - 1); }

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

}  // namespace strategy_batch
