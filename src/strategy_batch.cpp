#include "strategy_batch.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "strategy_writers.hpp"

namespace strategy_batch {
namespace {

// The error left by the operation that just failed. A failure that set no
// error number is still a failure, so it gets a generic one.
int last_error() { return errno != 0 ? errno : EIO; }

// Writes one case's file and returns the error number of the first thing
// that went wrong with it, or 0. The file is opened before the case's
// integers are read, so all eight files exist even when the input is short.
int run_case(const CaseEntry& entry, std::istream& in, CaseParams& params) {
  errno = 0;
  std::ofstream out(entry.file_name);
  int error = out ? 0 : last_error();
  read_case_params(in, params);
  if (error != 0) {
    return error;
  }

  errno = 0;
  if (entry.kind == StrategyKind::pure) {
    write_pure_strategy(out, params.card_count);
  } else {
    write_linear_strategy(out, params.card_count);
  }
  if (!out) {
    error = last_error();
  }
  // Closing flushes the last buffered bytes; a full disk often shows here.
  errno = 0;
  out.close();
  if (!out && error == 0) {
    error = last_error();
  }
  return error;
}

}  // namespace

void read_case_params(std::istream& in, CaseParams& params) {
  in >> params.card_count >> params.param2 >> params.param3;
}

int run_cases(std::istream& in, std::ostream& errors) {
  CaseParams params;
  int failed_files = 0;
  for (const CaseEntry& entry : kCaseTable) {
    const int error = run_case(entry, in, params);
    if (error != 0) {
      errors << "strategy_batch: " << entry.file_name << ": " << std::strerror(error) << '\n';
      ++failed_files;
    }
  }
  return failed_files;
}

}  // namespace strategy_batch
