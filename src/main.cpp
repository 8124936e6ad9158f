// strategy_batch: reads eight cases of three integers from standard input
// and writes the strategy files poker.01.out to poker.08.out.
#include <iostream>

#include "strategy_batch.hpp"

int main() {
  // Command-line arguments are ignored by design.
  return strategy_batch::run_cases(std::cin, std::cerr) == 0 ? 0 : 1;
}
