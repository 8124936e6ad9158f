#include "strategy_batch.hpp"

#include <gtest/gtest.h>
#include <locale.h>
#include <clocale>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "printf_oracle.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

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

void expect_files(const std::filesystem::path& folder, const CardCounts& counts) {
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(read_file(folder / file_name(i)), expected_file(i, counts[i]))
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

TEST(Batch, CommaDecimalLocaleChangesNothing) {
  const char* const kLocale = "de_DE.UTF-8";
  locale_t probe = newlocale(LC_ALL_MASK, kLocale, static_cast<locale_t>(nullptr));
  if (probe == static_cast<locale_t>(nullptr)) {
    if (std::getenv("CI") != nullptr) {
      FAIL() << kLocale << " must be installed in CI";
    }
    GTEST_SKIP() << kLocale << " is not installed";
  }
  freelocale(probe);
  const TempDir folder;
  expect_silent_success(
      run_tool(folder.path, kExampleInput, {},
               {std::string("LC_ALL=") + kLocale, std::string("LANG=") + kLocale}));
  expect_files(folder.path, kExampleCounts);
}

// A file that cannot be written is named on standard error and makes the
// exit status 1; every other file is still written in full.
void expect_one_failed_file(const std::filesystem::path& folder, const ToolRun& run,
                            const CardCounts& counts, std::size_t failed, const char* reason) {
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "strategy_batch: " + file_name(failed) + ": " + reason + "\n");
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (i != failed) {
      EXPECT_EQ(read_file(folder / file_name(i)), expected_file(i, counts[i])) << file_name(i);
    }
  }
}

TEST(WriteFailure, FolderInTheWayOfAFile) {
  const TempDir folder;
  std::filesystem::create_directory(folder.path / "poker.03.out");
  const ToolRun run = run_tool(folder.path, kExampleInput);
  expect_one_failed_file(folder.path, run, kExampleCounts, 2, "Is a directory");
}

TEST(WriteFailure, FullDeviceLargerThanAnyBuffer) {
  const TempDir folder;
  std::filesystem::create_symlink("/dev/full", folder.path / "poker.06.out");
  const ToolRun run =
      run_tool(folder.path, "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 200000 0 0 -1 0 0 12 0 0");
  expect_one_failed_file(folder.path, run, {3, 1, 2, 4, 2, 200000, -1, 12}, 5,
                         "No space left on device");
}

// A small file sits in the stream's buffer until the close flushes it.
TEST(WriteFailure, FullDeviceForSmallFileShowsAtClose) {
  const TempDir folder;
  std::filesystem::create_symlink("/dev/full", folder.path / "poker.02.out");
  const ToolRun run = run_tool(folder.path, kExampleInput);
  expect_one_failed_file(folder.path, run, kExampleCounts, 1, "No space left on device");
}

TEST(WriteFailure, EveryFileOnAFullDevice) {
  const TempDir folder;
  std::string expected_errors;
  for (std::size_t i = 0; i < kCaseTable.size(); ++i) {
    std::filesystem::create_symlink("/dev/full", folder.path / file_name(i));
    expected_errors += "strategy_batch: " + file_name(i) + ": No space left on device\n";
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

}  // namespace
}  // namespace strategy_batch
