#include "probability_format.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace strategy_batch {
namespace {

char* format_general(char* out, double value) {
  // std::to_chars with a precision behaves as printf with the matching
  // conversion in the "C" locale, whatever the global locale is.
  const std::to_chars_result result =
      std::to_chars(out, out + kMaxProbabilityLength, value, std::chars_format::general, 6);
  return result.ptr;
}

#if defined(__SIZEOF_INT128__)

__extension__ typedef unsigned __int128 uint128;

constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal exponent of `value`, floor(log10(value)), for value in [1e-4, 1].
// The comparisons are exact: each of the doubles 0.1, 0.01 and 0.001 lies a
// little above the power of ten it stands for, so a double is at least the
// real 10^-k exactly when it is at least the double nearest 10^-k.
int decimal_exponent(double value) {
  if (value >= 0.1) {
    return value >= 1.0 ? 0 : -1;
  }
  if (value >= 0.01) {
    return -2;
  }
  return value >= 0.001 ? -3 : -4;
}

// Fast path of format_probability.
// Precondition: 1e-4 <= value <= 1 (where 1e-4 is the double nearest it,
// which lies above the real 10^-4, so value is never below 10^-4 and the
// plain notation applies).
//
// The value is m * 2^-s exactly, with a 53-bit significand m and s in
// [52, 66]. Scaling by 10^(5 - x), x the decimal exponent, gives a number
// whose integer part has exactly six digits; m * 10^(5 - x) < 2^83, so the
// whole product and the remainder below the binary point are exact in 128
// bits, and rounding to nearest with ties to even is decided on them.
char* format_in_unit_range(char* out, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t significand =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const auto shift = static_cast<unsigned>(1075 - static_cast<int>(bits >> 52));

  int exponent = decimal_exponent(value);
  const uint128 scaled = uint128{significand} * kPowersOfTen[5 - exponent];
  auto digits = static_cast<std::uint64_t>(scaled >> shift);
  const uint128 remainder = scaled & ((uint128{1} << shift) - 1);
  const uint128 half = uint128{1} << (shift - 1);
  if (remainder > half || (remainder == half && (digits & 1) != 0)) {
    ++digits;
  }
  // Rounding up may reach the next power of ten: 0.9999995 gives 1 and
  // 0.09999996 gives 0.1, whose exponent is one higher.
  if (digits == 1000000) {
    digits = 100000;
    ++exponent;
  }
  if (exponent == 0) {
    // Only 1 itself has exponent 0 here.
    *out = '1';
    return out + 1;
  }

  // "0." followed by -exponent - 1 zeros, then the six digits.
  std::memcpy(out, "0.00000", 8);
  char* const first_digit = out + 1 - exponent;
  const std::size_t high = digits / 10000;
  const std::size_t middle = digits / 100 % 100;
  const std::size_t low = digits % 100;
  std::memcpy(first_digit, &kDigitPairs[2 * high], 2);
  std::memcpy(first_digit + 2, &kDigitPairs[2 * middle], 2);
  std::memcpy(first_digit + 4, &kDigitPairs[2 * low], 2);
  // The first digit is never 0, so this stops within the six digits.
  char* end = first_digit + 6;
  while (end[-1] == '0') {
    --end;
  }
  return end;
}

#endif

}  // namespace

char* format_probability(char* out, double value) {
#if defined(__SIZEOF_INT128__)
  if (value >= 1e-4 && value <= 1.0) {
    return format_in_unit_range(out, value);
  }
#endif
  return format_general(out, value);
}

}  // namespace strategy_batch
