// Unsigned 128-bit integers, just enough for exact decimal rounding of a
// double: the product of two 64-bit numbers. Uses the compiler's 128-bit
// type where there is one and 32-bit halves where there is none (32-bit
// x86), with the same results.
#pragma once

#include <cstdint>

namespace strategy_batch {

// The low word first, as in TextChunk.
struct UInt128 {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};

// The product from 32-bit halves, for a compiler without a 128-bit type.
// Compiled and tested everywhere, against the 128-bit type where there is one.
inline UInt128 multiply_by_halves(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFU;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFU;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  // Middle column: at most three 32-bit numbers, which cannot overflow.
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFU) + (low_high & 0xFFFFFFFFU);
  return {(middle << 32) | (low_low & 0xFFFFFFFFU),
          a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32)};
}

inline UInt128 multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 uint128;
  const uint128 product = uint128{a} * b;
  return {static_cast<std::uint64_t>(product), static_cast<std::uint64_t>(product >> 64)};
#else
  return multiply_by_halves(a, b);
#endif
}

}  // namespace strategy_batch
