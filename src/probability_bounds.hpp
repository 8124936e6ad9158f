// The doubles that round to the same six digits, found exactly. A writer
// whose probability moves by small steps keeps the text it spelled while
// the value stays between these bounds, instead of spelling it again.
#pragma once

#include "probability_format.hpp"

namespace strategy_batch {

// The smallest double that round_to_six_digits takes to `rounded`.
double lowest_double_rounding_to(SixDigits rounded);

// The largest double that round_to_six_digits takes to `rounded`.
double highest_double_rounding_to(SixDigits rounded);

}  // namespace strategy_batch
