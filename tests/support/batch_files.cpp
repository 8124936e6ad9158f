/*
 * Builds the expected text of a batch's files from the snprintf reference and compares a folder's
 * files with it; a mismatch is recorded without stopping the remaining comparisons.
 */
#include "batch_files.hpp"

#include <gtest/gtest.h>

#include "printf_oracle.hpp"
#include "text_difference.hpp"
#include "tool_runner.hpp"

namespace strategy_batch::testing {

// The fixed "0" suits indices 0 to 8: index 7 gives "poker.08.out", but 9 would give
// "poker.010.out".
std::string file_name(std::size_t index) { return "poker.0" + std::to_string(index + 1) + ".out"; }

std::string expected_file(std::size_t index, std::int32_t card_count) {
  return reference_strategy_file(card_count, kLinearCases[index]);
}

ExpectedFiles expected_files(const CardCounts& counts) {
  ExpectedFiles files{{}, counts};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    files.texts[i] = as_text_file(expected_file(i, counts[i]));
  }
  return files;
}

void expect_files(const std::filesystem::path& folder, const ExpectedFiles& expected,
                  std::optional<std::size_t> except) {
  for (std::size_t i = 0; i < expected.texts.size(); ++i) {
    // An empty `except` is unequal to every index, so no file is then skipped.
    if (i != except) {
      const std::string name = file_name(i) + " (N = " + std::to_string(expected.counts[i]) + ")";
      EXPECT_TRUE(same_text(name, read_file(folder / file_name(i)), expected.texts[i]));
    }
  }
}

void expect_silent_success(const ToolRun& run) {
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "");
}

}  // namespace strategy_batch::testing
