// The whole batch written the plain iostream way, for timing the tool
// against it end to end: same input, same files, same bytes.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>

#include "baseline_writers.hpp"

int main() {
  const std::array<const char*, 8> names = {"poker.01.out", "poker.02.out", "poker.03.out",
                                            "poker.04.out", "poker.05.out", "poker.06.out",
                                            "poker.07.out", "poker.08.out"};
  std::int32_t card_count = 0;
  std::int32_t ignored = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::ofstream out(names[i]);
    std::cin >> card_count >> ignored >> ignored;
    if (i == 4) {
      strategy_batch::baseline::write_pure_strategy(out, card_count);
    } else {
      strategy_batch::baseline::write_linear_strategy(out, card_count);
    }
  }
  return 0;
}
