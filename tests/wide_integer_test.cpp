// The 128-bit product, both ways: from 32-bit halves, as builds without a
// 128-bit type compute it, and the way this build computes it; each against
// a long multiplication by 16-bit digits and, where the compiler has one,
// the 128-bit type.
#include "text/wide_integer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace strategy_batch {
namespace {

// Schoolbook multiplication in base 2^16.
UInt128 long_multiplication(std::uint64_t a, std::uint64_t b) {
  std::array<std::uint32_t, 8> digits{};
  for (unsigned i = 0; i < 4; ++i) {
    std::uint32_t carry = 0;
    for (unsigned j = 0; j < 4; ++j) {
      const std::uint64_t digit_product = ((a >> (16 * i)) & 0xFFFF) * ((b >> (16 * j)) & 0xFFFF);
      // A 32-bit product plus a 16-bit digit and a carry below 2^17.
      const std::uint64_t total = digit_product + digits[i + j] + carry;
      digits[i + j] = static_cast<std::uint32_t>(total & 0xFFFF);
      carry = static_cast<std::uint32_t>(total >> 16);
    }
    for (unsigned k = i + 4; carry != 0 && k < 8; ++k) {
      const std::uint32_t total = digits[k] + carry;
      digits[k] = total & 0xFFFF;
      carry = total >> 16;
    }
  }
  UInt128 product;
  for (unsigned i = 0; i < 4; ++i) {
    product.low |= std::uint64_t{digits[i]} << (16 * i);
    product.high |= std::uint64_t{digits[i + 4]} << (16 * i);
  }
  return product;
}

// Words with every carry in reach: the ends, each half full, and seeded
// random ones.
std::vector<std::uint64_t> factors() {
  std::vector<std::uint64_t> words = {0, 1, 2, 0xFFFFFFFF, 0x100000000, 0x1FFFFFFFF,
                                      0xFFFFFFFF00000000, 0x8000000000000000, 0x7FFFFFFFFFFFFFFF,
                                      0xFFFFFFFFFFFFFFFE, 0xFFFFFFFFFFFFFFFF,
                                      // What the rounding multiplies: a
                                      // significand and a power of ten.
                                      0x1FFFFFFFFFFFFF, 1000000000};
  std::mt19937_64 random(20261221);
  for (int i = 0; i < 300; ++i) {
    words.push_back(random());
    words.push_back(random() >> (random() % 64));
  }
  return words;
}

TEST(WideProduct, BothWaysAgreeWithLongMultiplication) {
  int mismatches = 0;
  for (const std::uint64_t a : factors()) {
    for (const std::uint64_t b : factors()) {
      const UInt128 expected = long_multiplication(a, b);
      for (const UInt128 product : {multiply_by_halves(a, b), multiply(a, b)}) {
        if ((product.low != expected.low || product.high != expected.high) && ++mismatches <= 10) {
          ADD_FAILURE() << std::hex << a << " * " << b << ": " << product.high << ":" << product.low
                        << ", expected " << expected.high << ":" << expected.low;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

#if defined(__SIZEOF_INT128__)
TEST(WideProduct, HalvesAgreeWithTheCompilersType) {
  __extension__ typedef unsigned __int128 uint128;
  for (const std::uint64_t a : factors()) {
    for (const std::uint64_t b : factors()) {
      const uint128 product = uint128{a} * b;
      const UInt128 halves = multiply_by_halves(a, b);
      ASSERT_EQ(halves.low, static_cast<std::uint64_t>(product)) << a << " * " << b;
      ASSERT_EQ(halves.high, static_cast<std::uint64_t>(product >> 64)) << a << " * " << b;
    }
  }
}
#endif

TEST(WideProduct, NamedCarries) {
  const UInt128 all_ones = multiply_by_halves(~std::uint64_t{0}, ~std::uint64_t{0});
  EXPECT_EQ(all_ones.high, 0xFFFFFFFFFFFFFFFEU) << "(2^64 - 1)^2 = 2^128 - 2^65 + 1";
  EXPECT_EQ(all_ones.low, 1U);
  const UInt128 middle = multiply_by_halves(0xFFFFFFFF, 0xFFFFFFFF00000000);
  EXPECT_EQ(middle.high, 0xFFFFFFFEU);
  EXPECT_EQ(middle.low, 0x0000000100000000U);
}

}  // namespace
}  // namespace strategy_batch
