// The batch from inside the process: the reader's clamp above the 32-bit
// range, where the tool's files would take terabytes; the locale and stream
// state of the process; and a read of the input that fails partway, which
// only a probe in the process can make. What the built tool does from
// outside is in tests/cli.
#include "strategy_batch.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "batch_files.hpp"
#include "printf_oracle.hpp"
#include "strategy_writers.hpp"
#include "test_platform.hpp"
#include "text_difference.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::CardCounts;
using testing::expected_files;
using testing::same_text;
using testing::TempDir;

// The files of the card counts `counts`, in `folder`.
void expect_files(const std::filesystem::path& folder, const CardCounts& counts) {
  testing::expect_files(folder, expected_files(counts));
}

TEST(CaseInputOverflow, AboveClampsToLargest) {
  std::istringstream in("99999999999 1 1");
  CaseParams params;
  read_case_params(in, params);
  EXPECT_EQ(params.card_count, INT32_MAX);
  EXPECT_TRUE(in.fail());
}

// A locale that writes decimals with a comma, set in the process: the C
// locale and, where the C++ library has it, the global C++ locale that a new
// stream takes, with stream flags set that would change any number written
// through operator<<. The transcripts of the input rules run the tool under
// such locales from outside; Wine's locales can only be seen from inside, so
// this test is also the windows build's check of its locale, and fails there
// when Wine lacks it.
TEST(Batch, CommaDecimalLocaleAndStreamStateInTheProcessChangeNothing) {
  const std::string expected = testing::reference_strategy_file(12, true);
  const std::string previous_c_locale = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, testing::kCommaDecimalLocale), nullptr);
  const std::string decimal_point = std::localeconv()->decimal_point;
  std::locale previous_locale;
  try {
    previous_locale = std::locale::global(std::locale(testing::kCommaDecimalLocale));
  } catch (const std::runtime_error&) {
    // A C++ library with only the "C" locale (MinGW's); the C one is set.
  }
  std::ostringstream out;
  out.precision(2);
  out.setf(std::ios::fixed | std::ios::showpos | std::ios::showpoint);
  write_linear_strategy(out, 12);
  std::locale::global(previous_locale);
  std::setlocale(LC_ALL, previous_c_locale.c_str());
  EXPECT_EQ(decimal_point, ",");
  EXPECT_TRUE(same_text("N = 12", out.str(), expected));
}

struct BatchRun {
  int failures;
  std::string errors;
};

// The batch run in this process, with `folder` as its working folder.
BatchRun run_cases_in(const std::filesystem::path& folder, std::istream& in,
                      InputErrorProbe probe) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ostringstream errors;
  const int failures = run_cases(in, errors, probe);
  std::filesystem::current_path(previous);
  return {failures, errors.str()};
}
BatchRun run_cases_in(const std::filesystem::path& folder, const std::string& input,
                      InputErrorProbe probe) {
  std::istringstream in(input);
  return run_cases_in(folder, in, probe);
}

// The stream fails at the second case; the files keep what was read before.
TEST(ReadFailure, ReportedAfterTheEighthCaseWithTheCountsReadBefore) {
  const TempDir folder;
  const BatchRun run = run_cases_in(folder.path, "4 0 0 7", [] { return EIO; });
  EXPECT_EQ(run.failures, 1);
  EXPECT_EQ(run.errors, "strategy_batch: standard input: Input/output error\n");
  expect_files(folder.path, {4, 7, 7, 7, 7, 7, 7, 7});
}

int probes_asked = 0;

// The end of the input and a malformed number are short input, not a read
// error: asked once, at the first read that fails, the probe finds none.
TEST(ReadFailure, NoErrorFromTheProbeMeansShortInput) {
  const TempDir folder;
  // A probe is a plain function, so it counts in a variable of the file;
  // the count starts afresh each time the test runs.
  probes_asked = 0;
  const BatchRun run = run_cases_in(folder.path, "2 0 0 x", [] { return ++probes_asked, 0; });
  EXPECT_EQ(run.failures, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(probes_asked, 1);
}

}  // namespace
}  // namespace strategy_batch
