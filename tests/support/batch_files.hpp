// The eight files of a batch as the tool must write them for given card
// counts, and the check of a folder's files against them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace strategy_batch::testing {

struct ToolRun;

using CardCounts = std::array<std::int32_t, 8>;

// "poker.01.out" for the first case, to "poker.08.out".
std::string file_name(std::size_t index);

// The strategy of each case, written out here rather than taken from the
// tool's own table: only case 5 is pure.
inline constexpr std::array<bool, 8> kLinearCases = {true,  true, true, true,
                                                     false, true, true, true};

// The file that case `index` must hold for `card_count`, with line feeds.
std::string expected_file(std::size_t index, std::int32_t card_count);

// The eight files, byte for byte as a text file holds them, and the card
// counts they are for.
struct ExpectedFiles {
  std::array<std::string, 8> texts;
  CardCounts counts;
};

ExpectedFiles expected_files(const CardCounts& counts);

// Each file of `folder` against the expected one, but for file `except`;
// a file that differs names itself, its card count and its first line
// that differs.
void expect_files(const std::filesystem::path& folder, const ExpectedFiles& expected,
                  std::optional<std::size_t> except = std::nullopt);

// A run that printed nothing and exited with status 0.
void expect_silent_success(const ToolRun& run);

}  // namespace strategy_batch::testing
