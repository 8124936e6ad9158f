#include "strategy_batch.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "error_text.hpp"
#include "printf_oracle.hpp"
#include "strategy_writers.hpp"
#include "test_platform.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::as_text_file;
using testing::read_file;
using testing::reference_strategy_file;
using testing::run_tool;
using testing::TempDir;
using testing::ToolRun;
using testing::write_file;

using CardCounts = std::array<std::int32_t, 8>;

constexpr const char* kExampleInput = "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 0 0 0 -1 0 0 12 0 0\n";
constexpr CardCounts kExampleCounts = {3, 1, 2, 4, 2, 0, -1, 12};

std::string file_name(std::size_t index) { return "poker.0" + std::to_string(index + 1) + ".out"; }

// The file each case must hold for the card counts it ran with.
std::string expected_file(std::size_t index, std::int32_t card_count) {
  return reference_strategy_file(card_count, kCaseTable[index].kind == StrategyKind::linear);
}

// The eight files, byte for byte as a text file holds them.
using ExpectedFiles = std::array<std::string, 8>;

ExpectedFiles expected_files(const CardCounts& counts) {
  ExpectedFiles files;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    files[i] = as_text_file(expected_file(i, counts[i]));
  }
  return files;
}

void expect_file_texts(const std::filesystem::path& folder, const ExpectedFiles& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read_file(folder / file_name(i)), expected[i]) << file_name(i);
  }
}

void expect_files(const std::filesystem::path& folder, const CardCounts& counts) {
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(read_file(folder / file_name(i)), as_text_file(expected_file(i, counts[i])))
        << file_name(i) << " should hold card count " << counts[i];
  }
}

void expect_silent_success(const ToolRun& run) {
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "");
}

struct InputCase {
  const char* name;
  const char* input;
  CardCounts counts;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const InputCase& row, std::ostream* out) { *out << row.name; }

// How the card count of each case follows from the text on standard input.
const InputCase kInputs[] = {
    {"example", kExampleInput, kExampleCounts},
    {"one_triple_for_all", "5 7 9", {5, 5, 5, 5, 5, 5, 5, 5}},
    {"empty_input_starts_at_zero", "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"three_triples_repeat_the_third", "2 0 0 3 0 0 4 0 0", {2, 3, 4, 4, 4, 4, 4, 4}},
    {"letter_as_card_count_gives_zero", "4 0 0 x 0 0 6 0 0", {4, 0, 0, 0, 0, 0, 0, 0}},
    {"letter_after_card_count_keeps_it", "4 0 0 7 x 0 6 0 0", {4, 7, 7, 7, 7, 7, 7, 7}},
    {"lone_sign_gives_zero", "2 0 0 - 0 0", {2, 0, 0, 0, 0, 0, 0, 0}},
    {"decimal_point_stops_the_number", "3.7 0 0 5 0 0", {3, 3, 3, 3, 3, 3, 3, 3}},
    {"letters_stop_the_number", "12abc 0 0 5 0 0", {12, 12, 12, 12, 12, 12, 12, 12}},
    {"overflow_below_clamps_to_smallest",
     "2 0 0 -99999999999 0 0 5 0 0",
     {2, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
    {"overflow_in_second_integer_keeps_count", "6 99999999999 0 5 0 0", {6, 6, 6, 6, 6, 6, 6, 6}},
    {"any_white_space_separates",
     "\t1\n2\r\n3   4\v5 6\f7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25",
     {1, 4, 7, 10, 13, 16, 19, 22}},
    {"other_integers_change_nothing",
     "3 -5 2147483647 3 8 9 3 1 1 3 0 0 3 3 3 3 7 7 3 4 4 3 9 9",
     {3, 3, 3, 3, 3, 3, 3, 3}},
};

class CaseInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(CaseInput, ReadsTheCardCountOfEachCase) {
  const InputCase& row = GetParam();
  std::istringstream in(row.input);
  CaseParams params;
  CardCounts counts{};
  for (std::int32_t& count : counts) {
    read_case_params(in, params);
    count = params.card_count;
  }
  EXPECT_EQ(counts, row.counts);
}

TEST_P(CaseInput, ToolWritesEveryFileSilently) {
  const InputCase& row = GetParam();
  const TempDir folder;
  const ToolRun run = run_tool(folder.path, row.input);
  expect_silent_success(run);
  expect_files(folder.path, row.counts);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CaseInput, ::testing::ValuesIn(kInputs),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CaseInputOverflow, AboveClampsToLargest) {
  std::istringstream in("99999999999 1 1");
  CaseParams params;
  read_case_params(in, params);
  EXPECT_EQ(params.card_count, INT32_MAX);
  EXPECT_TRUE(in.fail());
}

TEST(Batch, LongerExistingFileIsReplacedWhole) {
  const TempDir folder;
  write_file(folder.path / "poker.03.out", std::string(100000, 'x'));
  expect_silent_success(run_tool(folder.path, kExampleInput));
  expect_files(folder.path, kExampleCounts);
}

TEST(Batch, ArgumentsAreIgnored) {
  const TempDir folder;
  expect_silent_success(run_tool(folder.path, kExampleInput, {"--help", "-v", "poker.01.out"}));
  expect_files(folder.path, kExampleCounts);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                          std::filesystem::directory_iterator()),
            8);
}

// A locale that writes numbers with a decimal comma must be installed in
// CI; elsewhere its tests are skipped.
#define REQUIRE_COMMA_DECIMAL_LOCALE()                                        \
  do {                                                                        \
    if (!testing::locale_installed(testing::kCommaDecimalLocale)) {           \
      if (std::getenv("CI") != nullptr) {                                     \
        FAIL() << testing::kCommaDecimalLocale << " must be installed in CI"; \
      }                                                                       \
      GTEST_SKIP() << testing::kCommaDecimalLocale << " is not installed";    \
    }                                                                         \
  } while (false)

TEST(Batch, CommaDecimalLocaleChangesNothing) {
  REQUIRE_COMMA_DECIMAL_LOCALE();
  const std::string locale = testing::kCommaDecimalLocale;
  const TempDir folder;
  expect_silent_success(
      run_tool(folder.path, kExampleInput, {}, {"LC_ALL=" + locale, "LANG=" + locale}));
  expect_files(folder.path, kExampleCounts);
}

// The same inside one process: the C locale and, where the C++ library has
// it, the global C++ locale that a new stream takes, with stream flags set
// that would change any number written through operator<<.
TEST(Batch, CommaDecimalLocaleAndStreamStateInTheProcessChangeNothing) {
  REQUIRE_COMMA_DECIMAL_LOCALE();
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
  EXPECT_EQ(out.str(), expected);
}

// A file that cannot be written is named on standard error and makes the
// exit status 1; every other file is still written in full.
void expect_one_failed_file(const std::filesystem::path& folder, const ToolRun& run,
                            const ExpectedFiles& expected, std::size_t failed, int error) {
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            as_text_file("strategy_batch: " + file_name(failed) + ": " + error_text(error) + "\n"));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (i != failed) {
      EXPECT_EQ(read_file(folder / file_name(i)), expected[i]) << file_name(i);
    }
  }
}
void expect_one_failed_file(const std::filesystem::path& folder, const ToolRun& run,
                            const CardCounts& counts, std::size_t failed, int error) {
  expect_one_failed_file(folder, run, expected_files(counts), failed, error);
}

// Skips a test that needs what this system does not have, saying why.
#define SKIP_UNLESS_SUPPORTED(reason) \
  do {                                \
    if ((reason) != nullptr) {        \
      GTEST_SKIP() << (reason);       \
    }                                 \
  } while (false)

TEST(WriteFailure, FolderInTheWayOfAFile) {
  const TempDir folder;
  std::filesystem::create_directory(folder.path / "poker.03.out");
  const ToolRun run = run_tool(folder.path, kExampleInput);
  expect_one_failed_file(folder.path, run, kExampleCounts, 2, testing::kFolderInTheWayError);
}

TEST(WriteFailure, FullDeviceLargerThanAnyBuffer) {
  SKIP_UNLESS_SUPPORTED(testing::kNoFullDevice);
  const TempDir folder;
  std::filesystem::create_symlink("/dev/full", folder.path / "poker.06.out");
  const ToolRun run =
      run_tool(folder.path, "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 200000 0 0 -1 0 0 12 0 0");
  expect_one_failed_file(folder.path, run, {3, 1, 2, 4, 2, 200000, -1, 12}, 5, ENOSPC);
}

// A small file sits in the stream's buffer until the close flushes it.
TEST(WriteFailure, FullDeviceForSmallFileShowsAtClose) {
  SKIP_UNLESS_SUPPORTED(testing::kNoFullDevice);
  const TempDir folder;
  std::filesystem::create_symlink("/dev/full", folder.path / "poker.02.out");
  const ToolRun run = run_tool(folder.path, kExampleInput);
  expect_one_failed_file(folder.path, run, kExampleCounts, 1, ENOSPC);
}

TEST(WriteFailure, EveryFileOnAFullDevice) {
  SKIP_UNLESS_SUPPORTED(testing::kNoFullDevice);
  const TempDir folder;
  std::string expected_errors;
  for (std::size_t i = 0; i < kCaseTable.size(); ++i) {
    std::filesystem::create_symlink("/dev/full", folder.path / file_name(i));
    expected_errors += "strategy_batch: " + file_name(i) + ": " + error_text(ENOSPC) + "\n";
  }
  const ToolRun run = run_tool(folder.path, "100000 0 0");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, expected_errors);
}

TEST(WriteFailure, NoneMeansSilenceAndStatusZero) {
  const TempDir folder;
  expect_silent_success(run_tool(folder.path, "100000 0 0"));
  expect_files(folder.path, {100000, 100000, 100000, 100000, 100000, 100000, 100000, 100000});
}

// Each write and close of the strategy files, in turn, fails or is cut
// short (write_faults.cpp, loaded with LD_PRELOAD). The batch spans several
// buffers in both of their sizes, so the calls are of every kind the
// writers make: whole buffers, a buffer with the stream's own bytes before
// it, the last short piece, the close.
class WriteFaults : public ::testing::Test {
 protected:
  static constexpr const char* kInput =
      "25000 0 0 3 0 0 12000 0 0 1 0 0 40000 0 0 0 0 0 9000 0 0 -1 0 0";
  static constexpr CardCounts kCounts = {25000, 3, 12000, 1, 40000, 0, 9000, -1};

  // A counted call: "write", "writev" or "close", and the file it touched.
  struct CountedCall {
    std::string kind;
    std::string file;

    std::size_t file_index() const { return static_cast<std::size_t>(file[7] - '1'); }
  };

  // Runs the batch once without a fault, to learn which file each counted
  // call wrote or closed.
  void SetUp() override {
    if (std::string(STRATEGY_BATCH_FAULT_INJECTOR).empty()) {
      GTEST_SKIP() << "faults are injected with LD_PRELOAD, in native Linux builds only";
    }
    expected_ = expected_files(kCounts);
    const TempDir clean;
    const TempDir log_folder;
    const std::filesystem::path log = log_folder.path / "calls";
    expect_silent_success(run_with_fault(clean.path, 0, "none", log));
    std::istringstream lines(read_file(log));
    for (std::string number, kind, file; lines >> number >> kind >> file;) {
      calls_.push_back({kind, file});
    }
    ASSERT_GT(calls_.size(), 30U) << "the batch should take many calls";
  }

  // The batch with counted call `call` (from 1; 0 for none) given `fault`;
  // every counted call is logged to `log`, when one is named.
  static ToolRun run_with_fault(const std::filesystem::path& folder, std::size_t call,
                                const char* fault, const std::filesystem::path& log = {}) {
    std::vector<std::string> environment = {
        std::string("LD_PRELOAD=") + STRATEGY_BATCH_FAULT_INJECTOR,
        "STRATEGY_BATCH_FAULT_CALL=" + std::to_string(call),
        std::string("STRATEGY_BATCH_FAULT=") + fault,
        // The injector is loaded ahead of the sanitizers' runtime.
        "ASAN_OPTIONS=verify_asan_link_order=0"};
    if (!log.empty()) {
      environment.push_back("STRATEGY_BATCH_FAULT_LOG=" + log.string());
    }
    return run_tool(folder, kInput, {}, environment);
  }

  // Runs the batch once for each counted call, faulted with `fault`.
  template <typename Check>
  void fault_each_call(const char* fault, Check check) {
    for (std::size_t call = 1; call <= calls_.size(); ++call) {
      const TempDir folder;
      const ToolRun run = run_with_fault(folder.path, call, fault);
      SCOPED_TRACE(std::string(fault) + " on call " + std::to_string(call) + ", " +
                   calls_[call - 1].kind + " " + calls_[call - 1].file);
      check(folder.path, run, calls_[call - 1]);
    }
  }

  ExpectedFiles expected_;
  std::vector<CountedCall> calls_;
};

TEST_F(WriteFaults, EachFailedCallNamesItsFileAndSparesTheOthers) {
  for (const auto& fault_and_error : {std::pair{"enospc", ENOSPC}, std::pair{"eio", EIO}}) {
    // Clang 14 lets no lambda capture a structured binding, as C++20 would.
    const int error = fault_and_error.second;
    fault_each_call(fault_and_error.first, [&](const std::filesystem::path& folder,
                                               const ToolRun& run, const CountedCall& call) {
      expect_one_failed_file(folder, run, expected_, call.file_index(), error);
    });
  }
}

// A full disk fails the file's writes, the flush of its last bytes among
// them, and then its close is interrupted: the interruption must not hide
// the full disk. A close alone that is interrupted is no failure.
TEST_F(WriteFaults, FullDiskAndThenAnInterruptedCloseNamesTheFile) {
  fault_each_call("full", [&](const std::filesystem::path& folder, const ToolRun& run,
                              const CountedCall& call) {
    if (call.kind == "close") {
      expect_silent_success(run);
      expect_file_texts(folder, expected_);
    } else {
      expect_one_failed_file(folder, run, expected_, call.file_index(), ENOSPC);
    }
  });
}

TEST_F(WriteFaults, InterruptedAndShortCallsAreNoFailure) {
  for (const char* fault : {"eintr", "partial"}) {
    fault_each_call(
        fault, [&](const std::filesystem::path& folder, const ToolRun& run, const CountedCall&) {
          expect_silent_success(run);
          expect_file_texts(folder, expected_);
        });
  }
}

// A read that fails is not the end of the input: the files hold the card
// counts read before it (none here, so 0), and one line says why.
void expect_failed_read(const std::filesystem::path& folder, const ToolRun& run, int error) {
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            as_text_file("strategy_batch: standard input: " + error_text(error) + "\n"));
  expect_files(folder, {0, 0, 0, 0, 0, 0, 0, 0});
}

TEST(ReadFailure, FolderAsStandardInput) {
  const TempDir folder;
  expect_failed_read(folder.path, run_tool(folder.path, testing::UnreadableInput::folder),
                     testing::kFolderAsInputError);
}

TEST(ReadFailure, ClosedStandardInput) {
  const TempDir folder;
  expect_failed_read(folder.path, run_tool(folder.path, testing::UnreadableInput::closed), EBADF);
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

// Each file is emptied when its case starts, before the case's integers are
// read: a batch that reads its own first file, as `strategy_batch <
// poker.01.out` does, finds it empty, and every case gets the start count 0.
TEST(Batch, EachFileIsEmptiedBeforeItsCaseIsRead) {
  const TempDir folder;
  write_file(folder.path / "poker.01.out", "3 0 0 4 0 0 5 0 0");
  std::ifstream in(folder.path / "poker.01.out");
  const BatchRun run = run_cases_in(folder.path, in, nullptr);
  EXPECT_EQ(run.failures, 0);
  EXPECT_EQ(run.errors, "");
  expect_files(folder.path, {0, 0, 0, 0, 0, 0, 0, 0});
}

// The stream fails at the second case; the files keep what was read before.
TEST(ReadFailure, ReportedAfterTheEighthCaseWithTheCountsReadBefore) {
  const TempDir folder;
  const BatchRun run = run_cases_in(folder.path, "4 0 0 7", [] { return EIO; });
  EXPECT_EQ(run.failures, 1);
  EXPECT_EQ(run.errors, "strategy_batch: standard input: " + error_text(EIO) + "\n");
  for (std::size_t i = 0; i < kCaseTable.size(); ++i) {
    EXPECT_EQ(read_file(folder.path / file_name(i)), as_text_file(expected_file(i, i == 0 ? 4 : 7)))
        << file_name(i);
  }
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

// Line ends of either kind are white space; a 0x1A byte is a character that
// no number starts with, except where text input takes it as the end of the
// input (Windows), and then the cases after it keep the last count read.
struct TextInputCase {
  const char* name;
  std::string input;
  CardCounts counts;
  CardCounts counts_where_text_is_translated;
};

void PrintTo(const TextInputCase& row, std::ostream* out) { *out << row.name; }

const TextInputCase kTextInputs[] = {
    {"carriage_return_and_line_feed",
     "3 0 0\r\n1 0 0\r\n2 0 0\r\n4 0 0\r\n2 0 0\r\n0 0 0\r\n-1 0 0\r\n12 0 0\r\n", kExampleCounts,
     kExampleCounts},
    {"end_of_file_character",
     std::string("5 0 0 \x1A 0 0 3 0 0 4 0 0 2 0 0 9 0 0 8 0 0 7 0 0"),
     {5, 0, 0, 0, 0, 0, 0, 0},
     {5, 5, 5, 5, 5, 5, 5, 5}},
};

class TextInput : public ::testing::TestWithParam<TextInputCase> {};

TEST_P(TextInput, ToolWritesEveryByteAsExpected) {
  const TextInputCase& row = GetParam();
  const TempDir folder;
  expect_silent_success(run_tool(folder.path, row.input));
  expect_files(folder.path,
               testing::kTextModeTranslates ? row.counts_where_text_is_translated : row.counts);
}

INSTANTIATE_TEST_SUITE_P(Inputs, TextInput, ::testing::ValuesIn(kTextInputs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace strategy_batch
