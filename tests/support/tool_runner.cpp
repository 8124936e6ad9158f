/*
 * Runs the tool as a child process and hands back its exit status and both output streams as
 * strings. A run writes its input to a file in a temporary folder, builds the command line, starts
 * the process, then reads the captured streams back from that same folder. Files are read and
 * written in binary, so tests compare exact bytes.
 */
#include "tool_runner.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "test_platform.hpp"

namespace strategy_batch::testing {

TempDir::TempDir() {
  static std::mt19937_64 names{std::random_device{}()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = base / ("strategy_batch." + std::to_string(names()));
    // False means the name is already taken, so another is drawn; other failures throw. A
    // constructor that throws never runs the destructor, so a folder someone else made is not
    // removed.
    if (std::filesystem::create_directory(path)) {
      return;
    }
  }
  throw std::runtime_error("no fresh folder under " + base.string());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of a destructor, which would
  // end the test program.
  std::filesystem::remove_all(path, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  // In blocks: the files of a large batch take megabytes.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  // An empty file inserts nothing and sets failbit on contents, but str() still returns the empty
  // string.
  contents << in.rdbuf();
  return std::move(contents).str();
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string as_text_file(const std::string& text) {
  if (!kTextModeTranslates) {
    return text;
  }
  std::string translated;
  for (const char c : text) {
    // "a\nb" becomes "a\r\nb".
    if (c == '\n') {
      translated += '\r';
    }
    translated += c;
  }
  return translated;
}

namespace {

// Standard output and error go through files beside the working folder,
// so the folder itself holds only what the tool writes.
ToolRun run_with_input(const std::filesystem::path& folder,
                       const std::optional<std::filesystem::path>& input,
                       const std::filesystem::path& streams,
                       const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
  ProcessSpec spec{tool_command(arguments), environment,       folder, input,
                   streams / "stdout",      streams / "stderr"};
  ToolRun run;
  run.exit_status = run_process(spec);
  run.standard_output = read_file(spec.output);
  run.standard_error = read_file(spec.error);
  return run;
}

}  // namespace

std::vector<std::string> tool_command(const std::vector<std::string>& arguments) {
  std::vector<std::string> command;
  const std::string emulator = STRATEGY_BATCH_TOOL_EMULATOR;
  for (std::size_t start = 0; start < emulator.size();) {
    // Without a further '|', find gives npos, which min cuts to the size: "x|y" yields "x", then
    // "y", and start becomes 4, ending the loop.
    const std::size_t end = std::min(emulator.find('|', start), emulator.size());
    command.push_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  command.push_back(built_tool().string());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

ToolRun run_tool(const std::filesystem::path& folder, const std::string& input,
                 const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment) {
  // Must outlive the run: the streams are copied into the ToolRun before this folder is removed.
  const TempDir streams;
  write_file(streams.path / "stdin", input);
  return run_with_input(folder, streams.path / "stdin", streams.path, arguments, environment);
}

}  // namespace strategy_batch::testing
