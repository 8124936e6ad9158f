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

// The C library's own wording for an error number ("No space left on
// device"), which differs from one system to another. The tool runs on one
// thread, so strerror's shared buffer is safe.
const char* error_text(int error) { return std::strerror(error); }

// Reads the case's integers. The first time the input fails, asks why
// before anything else can change errno, and keeps a read error in
// `read_error`.
void read_case(std::istream& in, CaseParams& params, InputErrorProbe input_error, int& read_error) {
  const bool was_good = !in.fail();
  errno = 0;
  read_case_params(in, params);
  if (was_good && in.fail()) {
    read_error = input_error();
  }
}

// Writes one case's file and returns the error number of the first thing
// that went wrong with it, or 0; a failed read of the input goes to
// `read_error`. The file is opened before the case's integers are read, so
// all eight files exist even when the input is short.
int run_case(const CaseEntry& entry, std::istream& in, CaseParams& params,
             InputErrorProbe input_error, int& read_error) {
  errno = 0;
  std::ofstream out(entry.file_name);
  int error = out ? 0 : last_error();
  read_case(in, params, input_error, read_error);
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
  // The last buffered bytes are flushed on their own, where a full disk
  // often shows, so that the close that follows cannot hide that failure
  // behind its own error number.
  errno = 0;
  if (error == 0 && !out.flush()) {
    error = last_error();
  }
  // A close interrupted by a signal has still released the file, and every
  // byte was handed to the system before it, so that alone is no failure.
  errno = 0;
  out.close();
  if (!out && error == 0 && errno != EINTR) {
    error = last_error();
  }
  return error;
}

}  // namespace

void read_case_params(std::istream& in, CaseParams& params) {
  in >> params.card_count >> params.param2 >> params.param3;
}

int run_cases(std::istream& in, std::ostream& errors, InputErrorProbe input_error) {
  CaseParams params;
  int read_error = 0;
  int failures = 0;
  for (const CaseEntry& entry : kCaseTable) {
    const int error = run_case(entry, in, params, input_error, read_error);
    if (error != 0) {
      errors << "strategy_batch: " << entry.file_name << ": " << error_text(error) << '\n';
      ++failures;
    }
  }
  // A read that failed is not short input: the files hold what was read
  // before it, and the run says that the rest could not be read.
  if (read_error != 0) {
    errors << "strategy_batch: standard input: " << error_text(read_error) << '\n';
    ++failures;
  }
  return failures;
}

}  // namespace strategy_batch
