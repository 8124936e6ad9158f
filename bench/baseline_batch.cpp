// The whole batch written the plain iostream way, for timing the tool
// against it end to end: same case table, input, files and bytes.
#include <cstdint>
#include <fstream>
#include <iostream>

#include "baseline_writers.hpp"
#include "strategy_batch.hpp"

int main() {
  std::int32_t card_count = 0;
  std::int32_t ignored = 0;
  for (const strategy_batch::CaseEntry& entry : strategy_batch::kCaseTable) {
    std::ofstream out(entry.file_name);
    std::cin >> card_count >> ignored >> ignored;
    if (entry.kind == strategy_batch::StrategyKind::pure) {
      strategy_batch::baseline::write_pure_strategy(out, card_count);
    } else {
      strategy_batch::baseline::write_linear_strategy(out, card_count);
    }
  }
  return 0;
}
