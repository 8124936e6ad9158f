/*
 * Runs the tool with fork and exec and returns its exit status and both output streams as strings.
 * run_tool writes the input to a file, builds the argument and environment arrays, and starts a
 * child that puts files in place of its standard streams before it becomes the tool. The parent
 * waits for the child to end and only then reads the output files, while their temporary folder
 * still exists.
 */
#include "tool_runner.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace strategy_batch::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "strategy_batch.XXXXXX").string();
  // mkdtemp creates the folder and overwrites the X's in place, so the pattern must be writable
  // and is copied to path only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

ToolRun run_tool(const std::filesystem::path& folder, const std::string& input,
                 const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment) {
  // Standard streams go through files beside the working folder, so the
  // folder itself holds only what the tool writes.
  const TempDir streams;
  const auto input_path = streams.path / "stdin";
  const auto output_path = streams.path / "stdout";
  const auto error_path = streams.path / "stderr";
  write_file(input_path, input);

  // A cross-built tool starts through its emulator, as the tests do.
  std::vector<std::string> argument_texts;
  const std::string emulator = STRATEGY_BATCH_TOOL_EMULATOR;
  for (std::size_t start = 0; start < emulator.size();) {
    const std::size_t end = std::min(emulator.find(';', start), emulator.size());
    argument_texts.push_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  argument_texts.emplace_back(STRATEGY_BATCH_TOOL);
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of argument_texts, which must not change or grow from
  // here until the exec. The null pointer marks the end of the array.
  std::vector<char*> argv;
  for (std::string& text : argument_texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  // getenv takes the first entry of a name, so inherited entries that an
  // override names are left out.
  const auto overridden = [&environment](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const std::string& setting : environment) {
      if (setting.substr(0, setting.find('=')) == name) {
        return true;
      }
    }
    return false;
  };
  // With the setting "A=2", an inherited "A=1" is dropped and "AB=1" stays, since whole names are
  // compared.
  std::vector<std::string> environment_texts(environment);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!overridden(*entry)) {
      environment_texts.emplace_back(*entry);
    }
  }
  std::vector<char*> envp;
  for (std::string& text : environment_texts) {
    envp.push_back(text.data());
  }
  envp.push_back(nullptr);

  // The arrays are ready before the fork, so the child only has to redirect, change folder and
  // exec.
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    // The files are opened before chdir, so a relative path still resolves against the parent's
    // folder.
    const int in = open(input_path.c_str(), O_RDONLY);
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(folder.c_str()) != 0) {
      // _exit skips the exit handlers and stream buffers copied from the parent, which exit would
      // run and flush a second time. The caller sees status 127, as from a shell that finds no
      // command.
      _exit(127);
    }
    // The emulator is named without a folder; execvpe searches the PATH.
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    throw std::runtime_error("waitpid failed");
  }
  ToolRun run;
  // A tool ended by a signal reports as in a shell: signal 11 gives 139.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.standard_output = read_file(output_path);
  run.standard_error = read_file(error_path);
  return run;
}

}  // namespace strategy_batch::testing
