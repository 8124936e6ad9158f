/*
 * Runs a program in a forked child and waits for it to end. The argument and environment arrays
 * are built before the fork, and a failed open, dup2, chdir or exec in the child reaches the
 * caller as status 127.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "test_platform.hpp"

extern char** environ;

namespace strategy_batch::testing {
namespace {

// This process's environment with the overrides.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> inherited;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    inherited.emplace_back(*entry);
  }
  return with_overrides(inherited, overrides);
}

// The pointers borrow the strings' own buffers, so `texts` must outlive them unchanged; exec needs
// the closing null to find the end.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

int run_process(const ProcessSpec& spec) {
  std::vector<std::string> arguments = spec.command;
  std::vector<std::string> environment = merged_environment(spec.environment);
  const std::vector<char*> argv = pointers_to(arguments);
  const std::vector<char*> envp = pointers_to(environment);

  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    // Opened before chdir, so relative stream paths resolve against the parent's working folder,
    // not spec.folder.
    const int out = open(spec.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(spec.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(127);
    }
    if (spec.input) {
      // A folder opens for reading too; reading it then fails.
      const int in = open(spec.input->c_str(), O_RDONLY);
      if (in < 0 || dup2(in, 0) < 0) {
        _exit(127);
      }
    } else {
      close(0);
    }
    if (chdir(spec.folder.c_str()) != 0) {
      _exit(127);
    }
    // Returns only on failure. The PATH searched is this process's, not the one in envp.
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    throw std::runtime_error("waitpid failed");
  }
  // An exit with 3 gives 3; death by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::filesystem::path built_tool() { return STRATEGY_BATCH_TOOL; }

}  // namespace strategy_batch::testing
