// The batch: eight numbered cases, each reading its card count from the
// input and writing one strategy file into the current folder.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>

namespace strategy_batch {

enum class StrategyKind { linear, pure };

// The three integers of a case. Only the card count shapes the file.
struct CaseParams {
  std::int32_t card_count = 0;
  // Read and not used: they keep the input in step, three integers a case.
  std::int32_t param2 = 0;
  std::int32_t param3 = 0;
};

struct CaseEntry {
  const char* file_name;
  StrategyKind kind;
};

inline constexpr std::array<CaseEntry, 8> kCaseTable = {{
    {"poker.01.out", StrategyKind::linear},
    {"poker.02.out", StrategyKind::linear},
    {"poker.03.out", StrategyKind::linear},
    {"poker.04.out", StrategyKind::linear},
    {"poker.05.out", StrategyKind::pure},
    {"poker.06.out", StrategyKind::linear},
    {"poker.07.out", StrategyKind::linear},
    {"poker.08.out", StrategyKind::linear},
}};

// Three formatted reads of a 32-bit integer. A read that fails leaves the
// stream failed, and every later read leaves its integer as it was, so
// short input makes later cases reuse the last card count read.
void read_case_params(std::istream& in, CaseParams& params);

// The system's error number of a read of the input that failed, or 0 when
// the reads stopped at the end of the input or at a malformed number. Asked
// once, right after the first read that leaves the stream failed.
using InputErrorProbe = int (*)();

// Runs the eight cases in table order, reading from `in`. Each file that
// cannot be opened, written or closed gets one line on `errors`, and so
// does an input whose read failed, as `input_error` tells, after the
// eighth case. Returns the number of such lines.
int run_cases(std::istream& in, std::ostream& errors, InputErrorProbe input_error);

}  // namespace strategy_batch
