// What the tests need of the system that differs between POSIX systems and
// Windows (platform_posix.cpp, platform_windows.cpp): starting a program with
// its standard streams taken from and put into files, in a working folder of
// its own; how text files are written; locale names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace strategy_batch::testing {

struct ProcessSpec {
  // The program, then its arguments. A program named without a folder is
  // searched for on the PATH.
  std::vector<std::string> command;
  // "NAME=value" entries that are added to this process's environment or
  // replace its entries of the same name.
  std::vector<std::string> environment;
  std::filesystem::path folder;
  // A file (or a folder) to read standard input from; absent, the program
  // starts with its standard input closed.
  std::optional<std::filesystem::path> input;
  std::filesystem::path output;
  std::filesystem::path error;
};

// The `inherited` environment entries ("NAME=value") with `overrides` in
// front and every inherited entry of a name that an override names left
// out, so that a lookup finds the override whichever entry it takes.
inline std::vector<std::string> with_overrides(const std::vector<std::string>& inherited,
                                               const std::vector<std::string>& overrides) {
  const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries(overrides);
  for (const std::string& entry : inherited) {
    bool overridden = false;
    for (const std::string& setting : overrides) {
      overridden = overridden || name_of(setting) == name_of(entry);
    }
    if (!overridden) {
      entries.push_back(entry);
    }
  }
  return entries;
}

// Runs the program to its end and returns its exit status (128 plus the
// signal's number when a signal ended it).
int run_process(const ProcessSpec& spec);

// The built tool, which the build puts beside the test binaries.
std::filesystem::path built_tool();

#if defined(_WIN32)
// The C library translates text files: a newline is written as a carriage
// return and line feed, and a 0x1A byte ends text input.
inline constexpr bool kTextModeTranslates = true;
inline constexpr const char* kCommaDecimalLocale = "German_Germany.1252";
inline constexpr const char* kCommaGroupingLocale = "English_United States.1252";
#else
inline constexpr bool kTextModeTranslates = false;
// Decimals with a comma and digits grouped with a full stop, and digits
// grouped with a comma.
inline constexpr const char* kCommaDecimalLocale = "de_DE.UTF-8";
inline constexpr const char* kCommaGroupingLocale = "en_US.UTF-8";
#endif

}  // namespace strategy_batch::testing
