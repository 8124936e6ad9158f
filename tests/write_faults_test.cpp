// Each write and close of a batch's files failed, interrupted or cut short
// in turn, by write_faults.cpp loaded with LD_PRELOAD: which needs a tool
// linked to the shared C library of this machine, so the cross builds and
// Windows leave these tests out.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch_files.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::as_text_file;
using testing::CardCounts;
using testing::expect_silent_success;
using testing::expected_files;
using testing::ExpectedFiles;
using testing::read_file;
using testing::run_tool;
using testing::TempDir;
using testing::ToolRun;

// A file that cannot be written is named on standard error, with the
// system's reason as `error_line` shows it, and makes the exit status 1;
// every other file is still written in full.
void expect_one_failed_file(const std::filesystem::path& folder, const ToolRun& run,
                            const ExpectedFiles& expected, std::size_t failed,
                            const std::string& error_line) {
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, as_text_file(error_line + "\n"));
  testing::expect_files(folder, expected, failed);
}
// Each write and close of the strategy files, in turn, fails or is cut
// short (write_faults.cpp, loaded with LD_PRELOAD). The batch's files span
// several pieces of the writers' buffer, so the calls are of every kind the
// writers make: whole pieces, the last short piece, a piece small enough
// that the stream keeps it until the close, and the close.
class WriteFaults : public ::testing::Test {
 protected:
  static constexpr const char* kInput =
      "60000 0 0 3 0 0 30000 0 0 1 0 0 100000 0 0 0 0 0 9000 0 0 -1 0 0";
  static constexpr CardCounts kCounts = {60000, 3, 30000, 1, 100000, 0, 9000, -1};

  // A counted call: "write", "writev" or "close", and the file it touched.
  struct CountedCall {
    std::string kind;
    std::string file;

    // The case's digit: "poker.0N.out" holds N at index 7.
    std::size_t file_index() const { return static_cast<std::size_t>(file[7] - '1'); }
  };

  // Runs the batch once without a fault, to learn which file each counted
  // call wrote or closed.
  void SetUp() override {
    expected_ = expected_files(kCounts);
    const TempDir clean;
    const TempDir log_folder;
    const std::filesystem::path log = log_folder.path / "calls";
    expect_silent_success(run_with_fault(clean.path, 0, "none", log));
    testing::expect_files(clean.path, expected_);
    ASSERT_FALSE(HasFailure()) << "the batch is wrong without a fault; no fault is tried";
    std::istringstream lines(read_file(log));
    for (std::string number, kind, file; lines >> number >> kind >> file;) {
      calls_.push_back({kind, file});
    }
    ASSERT_GT(calls_.size(), 30U) << "the batch should take many calls";
  }

  // The batch with counted call `call` (from 1; 0 for none) given `fault`;
  // every counted call is logged to `log`, when one is named.
  static ToolRun run_with_fault(const std::filesystem::path& folder, std::size_t call,
                                const char* fault, const std::filesystem::path& log = {}) {
    std::vector<std::string> environment = {
        std::string("LD_PRELOAD=") + STRATEGY_BATCH_FAULT_INJECTOR,
        "STRATEGY_BATCH_FAULT_CALL=" + std::to_string(call),
        std::string("STRATEGY_BATCH_FAULT=") + fault,
        // The injector is loaded ahead of the sanitizers' runtime.
        "ASAN_OPTIONS=verify_asan_link_order=0"};
    if (!log.empty()) {
      environment.push_back("STRATEGY_BATCH_FAULT_LOG=" + log.string());
    }
    return run_tool(folder, kInput, {}, environment);
  }

  // Runs the batch once for each counted call, faulted with `fault`, and
  // stops at the first call whose check fails: one is enough to read, and
  // the same slip would fail every call after it.
  template <typename Check>
  void fault_each_call(const char* fault, Check check) {
    for (std::size_t call = 1; call <= calls_.size() && !HasFailure(); ++call) {
      const TempDir folder;
      const ToolRun run = run_with_fault(folder.path, call, fault);
      SCOPED_TRACE(std::string(fault) + " on call " + std::to_string(call) + ", " +
                   calls_[call - 1].kind + " " + calls_[call - 1].file);
      check(folder.path, run, calls_[call - 1]);
    }
  }

  ExpectedFiles expected_;
  std::vector<CountedCall> calls_;
};

TEST_F(WriteFaults, EachFailedCallNamesItsFileAndSparesTheOthers) {
  // A failure that sets no error number is still one, and reads as EIO.
  for (const auto& fault_and_error :
       {std::pair{"enospc", ": No space left on device"}, std::pair{"eio", ": Input/output error"},
        std::pair{"noerror", ": Input/output error"}}) {
    // Clang 14 lets no lambda capture a structured binding, as C++20 would.
    const std::string error = fault_and_error.second;
    fault_each_call(fault_and_error.first, [&](const std::filesystem::path& folder,
                                               const ToolRun& run, const CountedCall& call) {
      expect_one_failed_file(folder, run, expected_, call.file_index(),
                             "strategy_batch: " + call.file + error);
    });
  }
}

// A full disk fails the file's writes, the flush of its last bytes among
// them, and then its close is interrupted: the interruption must not hide
// the full disk. A close alone that is interrupted is no failure.
TEST_F(WriteFaults, FullDiskAndThenAnInterruptedCloseNamesTheFile) {
  fault_each_call("full", [&](const std::filesystem::path& folder, const ToolRun& run,
                              const CountedCall& call) {
    if (call.kind == "close") {
      expect_silent_success(run);
      testing::expect_files(folder, expected_);
    } else {
      expect_one_failed_file(folder, run, expected_, call.file_index(),
                             "strategy_batch: " + call.file + ": No space left on device");
    }
  });
}

TEST_F(WriteFaults, InterruptedAndShortCallsAreNoFailure) {
  for (const char* fault : {"eintr", "partial"}) {
    fault_each_call(
        fault, [&](const std::filesystem::path& folder, const ToolRun& run, const CountedCall&) {
          expect_silent_success(run);
          testing::expect_files(folder, expected_);
        });
  }
}

}  // namespace
}  // namespace strategy_batch
