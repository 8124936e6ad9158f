// Spelling of a probability as "%g" writes it: six significant digits,
// trailing zeros removed, a full stop as the decimal separator.
#pragma once

#include <cstddef>

namespace strategy_batch {

// Longest text that format_probability can write, for any double
// ("-2.22507e-308" is 13 characters).
inline constexpr std::size_t kMaxProbabilityLength = 16;

// Writes `value` as snprintf("%g") would in the "C" locale and returns the
// end of the text. `out` must have room for kMaxProbabilityLength bytes.
// Values in [1e-4, 1] take an exact integer fast path; every other value
// (0, the tiny residues of the accumulation, anything outside [0, 1]) goes
// through std::to_chars, which follows the same rules.
char* format_probability(char* out, double value);

}  // namespace strategy_batch
