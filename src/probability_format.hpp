// Spelling of a probability as "%g" writes it: six significant digits,
// trailing zeros removed, a full stop as the decimal separator.
#pragma once

#include <cstddef>

#include "text_chunk.hpp"

namespace strategy_batch {

// Room that format_probability needs at `out`.
inline constexpr std::size_t kMaxProbabilityLength = kChunkCapacity;

// `value` as snprintf("%g") writes it in the "C" locale. Any double is
// accepted; the longest spelling ("-2.22507e-308") has 13 characters.
// Values in [1e-4, 1] take an exact integer fast path; every other value
// (0, the tiny residues of the accumulation, anything outside [0, 1]) goes
// through std::to_chars, which follows the same rules.
TextChunk probability_chunk(double value);

// The same text written at `out`, which needs kMaxProbabilityLength bytes
// of room; returns the end of the text.
char* format_probability(char* out, double value);

}  // namespace strategy_batch
