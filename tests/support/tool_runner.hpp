// Runs the built strategy_batch binary in a folder of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace strategy_batch::testing {

// A fresh folder under the system's temporary folder, removed with
// everything in it at the end of the test.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path path;
};

// The command that starts the tool with `arguments`: a cross-built tool
// starts through its emulator, as the test binaries do.
std::vector<std::string> tool_command(const std::vector<std::string>& arguments = {});

struct ToolRun {
  int exit_status = -1;
  std::string standard_output;
  std::string standard_error;
};

// Runs the tool with `input` on standard input and `folder` as its working
// folder. `environment` entries ("NAME=value") are added to this process's
// environment for the run.
ToolRun run_tool(const std::filesystem::path& folder, const std::string& input,
                 const std::vector<std::string>& arguments = {},
                 const std::vector<std::string>& environment = {});

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);

// `text` as the C library writes it to a text file: with a carriage
// return before each newline where text files are translated.
std::string as_text_file(const std::string& text);

}  // namespace strategy_batch::testing
