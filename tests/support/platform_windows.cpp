#include <windows.h>

#include <locale.h>

#include <cstring>
#include <stdexcept>

#include "test_platform.hpp"

namespace strategy_batch::testing {
namespace {

// One argument as the C runtime's command-line parser reads it back:
// quoted, with the backslashes before a quote doubled.
std::string quoted(const std::string& argument) {
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, '\\');
  return text + '"';
}

// This process's environment with the overrides, as the block of
// NUL-terminated entries that CreateProcess takes.
std::string environment_block(const std::vector<std::string>& overrides) {
  std::vector<std::string> inherited;
  char* const strings = GetEnvironmentStringsA();
  for (const char* entry = strings; *entry != '\0'; entry += std::strlen(entry) + 1) {
    inherited.emplace_back(entry);
  }
  FreeEnvironmentStringsA(strings);
  std::string block;
  for (const std::string& entry : with_overrides(inherited, overrides)) {
    block += entry;
    block += '\0';
  }
  return block + '\0';
}

// A handle the child inherits.
HANDLE open_inheritable(const std::filesystem::path& path, bool for_writing) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  const HANDLE handle = CreateFileA(
      path.string().c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, for_writing ? CREATE_ALWAYS : OPEN_EXISTING,
      // Without backup semantics a folder does not open at all.
      for_writing ? FILE_ATTRIBUTE_NORMAL : FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw std::runtime_error("cannot open " + path.string());
  }
  return handle;
}

}  // namespace

int run_process(const ProcessSpec& spec) {
  std::string command_line;
  for (const std::string& argument : spec.command) {
    if (!command_line.empty()) {
      command_line += ' ';
    }
    command_line += quoted(argument);
  }
  std::string environment = environment_block(spec.environment);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = spec.input ? open_inheritable(*spec.input, false) : INVALID_HANDLE_VALUE;
  startup.hStdOutput = open_inheritable(spec.output, true);
  startup.hStdError = open_inheritable(spec.error, true);
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                     spec.folder.string().c_str(), &startup, &process);
  for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
    }
  }
  if (!started) {
    throw std::runtime_error("CreateProcess failed for " + command_line);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exit_code);
}

// The build puts the tool beside the tests; under Wine the build's own path
// for it is a Unix path, which is not a Windows one.
std::filesystem::path built_tool() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::filesystem::path(std::string(path, length)).parent_path() / "strategy_batch.exe";
}

}  // namespace strategy_batch::testing
