// The Windows guide's cmd.exe sessions, run under Windows' cmd (Wine's, in
// CI), in the windows build only: each command's output as the guide shows
// it below the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "test_platform.hpp"
#include "text_difference.hpp"
#include "text_lines.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::TempDir;

const std::filesystem::path kSource = STRATEGY_BATCH_SOURCE_DIR;
constexpr const char* kGuide = "docs/windows-guide.txt";
// A file that the folder of each session already holds, so that a session
// that relies on an empty folder without making one fails.
constexpr const char* kSeededFile = "notes.txt";

// A session of the guide: its commands, each with the output shown below it
// and the guide's line of the command.
struct Step {
  std::string command;
  std::string output;
  std::size_t line;
};

constexpr const char* kGuideFolder = R"(C:\Users\me\strategies)";

// The guide's sessions, as tests/cli/transcripts.py reads them from the
// guide when the test is built, with every block of the guide checked:
// "@session LINE", then "@command LINE TEXT" for each command, each
// followed by the lines it prints.
std::vector<std::vector<Step>> guide_sessions() {
  std::vector<std::vector<Step>> sessions;
  for (const std::string& line : lines_of(read_file(STRATEGY_BATCH_GUIDE_SESSIONS))) {
    if (line.rfind("@session ", 0) == 0) {
      sessions.emplace_back();
    } else if (line.rfind("@command ", 0) == 0 && !sessions.empty()) {
      const std::size_t space = line.find(' ', 9);
      sessions.back().push_back(
          {line.substr(space + 1), "", static_cast<std::size_t>(std::stoul(line.substr(9)))});
    } else if (!sessions.empty() && !sessions.back().empty()) {
      sessions.back().back().output += line + "\n";
    }
  }
  return sessions;
}

// The guide's paths, and what the test puts in their place: the built tool,
// the example input of the source tree, a folder of the test's own.
std::string substituted(std::string command, const std::filesystem::path& folder) {
  const auto replace = [&](const std::string& from, const std::string& to) {
    for (std::size_t at = command.find(from); at != std::string::npos;
         at = command.find(from, at + to.size())) {
      command.replace(at, from.size(), to);
    }
  };
  std::string example = (kSource / "examples" / "cases.txt").make_preferred().string();
  // Under Wine the source tree has a Unix path, which Windows programs
  // reach through the drive Z:.
  if (!example.empty() && (example[0] == '\\' || example[0] == '/')) {
    example = "Z:" + example;
  }
  replace(R"(C:\Tools\cases.txt)", example);
  replace(R"(C:\Tools\strategy_batch.exe)", testing::built_tool().make_preferred().string());
  replace(kGuideFolder, std::filesystem::path(folder).make_preferred().string());
  // Typed at the prompt, a for loop's variable takes one %; in the batch
  // file that runs the session, two.
  if (command.rfind("for ", 0) == 0) {
    command = std::regex_replace(command, std::regex("%"), "%%");
  }
  return command;
}

// Each step's output, with the line end that the runner adds after it taken
// off: the batch file prints a line of its own before each step, which
// `marker` opens.
std::vector<std::string> step_outputs(std::string output, const std::string& marker) {
  output = std::regex_replace(output, std::regex("\r\n"), "\n");
  std::vector<std::string> outputs;
  std::size_t at = output.find(marker);
  while (at != std::string::npos) {
    const std::size_t begin = at + marker.size();
    const std::size_t next = output.find(marker, begin);
    std::string step =
        output.substr(begin, (next == std::string::npos ? output.size() : next) - begin);
    if (!step.empty() && step.back() == '\n') {
      step.pop_back();
    }
    outputs.push_back(step);
    at = next;
  }
  return outputs;
}

// Runs a session's commands one after the other in one cmd.exe, in a fresh
// folder, and compares what each prints, standard error included, with what the
// guide shows below it.
void expect_session(const std::vector<Step>& session) {
  const TempDir folder;
  testing::write_file(folder.path / kSeededFile, "kept\n");
  const TempDir scratch;
  const std::string marker = "\n@@@ step\n";
  std::string script = "@echo off\r\n";
  for (const Step& step : session) {
    // An echo writes nothing to standard error, and would print the space
    // before a 2>&1 after it.
    const std::string command = substituted(step.command, folder.path);
    const bool echoes = command.find("echo") != std::string::npos;
    script += "echo.\r\necho @@@ step\r\n" + command + (echoes ? "" : " 2>&1") + "\r\n";
  }
  testing::write_file(scratch.path / "session.bat", script);
  const testing::ProcessSpec spec{{"cmd", "/c", (scratch.path / "session.bat").string()},
                                  {},
                                  folder.path,
                                  std::nullopt,
                                  scratch.path / "output",
                                  scratch.path / "errors"};
  testing::run_process(spec);
  const std::vector<std::string> outputs =
      step_outputs(read_file(spec.output) + read_file(spec.error), marker);
  ASSERT_EQ(outputs.size(), session.size())
      << kGuide << ":" << session.front().line
      << ": the session stopped early: " << read_file(spec.output) << read_file(spec.error);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    std::string shown = session[i].output;
    if (!shown.empty()) {
      shown.pop_back();
    }
    EXPECT_TRUE(testing::same_text(
        std::string(kGuide) + ":" + std::to_string(session[i].line) + ": " + session[i].command,
        outputs[i], shown));
  }
}

TEST(GuideSessions, RunAsShownUnderCmd) {
  const std::vector<std::vector<Step>> sessions = guide_sessions();
  ASSERT_FALSE(sessions.empty()) << kGuide << " shows no session that starts with cd /d "
                                 << kGuideFolder;
  for (const std::vector<Step>& session : sessions) {
    expect_session(session);
  }
}

}  // namespace
}  // namespace strategy_batch
