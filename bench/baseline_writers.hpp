// A plain iostream implementation of the two strategies, the yardstick the
// benchmarks measure the streaming writers against: operator<< for every
// label, text and probability, on a stream in its default state.
#pragma once

#include <cstdint>
#include <ostream>

namespace strategy_batch::baseline {

void write_linear_strategy(std::ostream& out, std::int32_t card_count);
void write_pure_strategy(std::ostream& out, std::int32_t card_count);

}  // namespace strategy_batch::baseline
