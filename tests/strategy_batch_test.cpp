#include "strategy_batch.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_files.hpp"
#include "printf_oracle.hpp"
#include "sha256.hpp"
#include "strategy_writers.hpp"
#include "test_platform.hpp"
#include "text_difference.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::as_text_file;
using testing::CardCounts;
using testing::expected_file;
using testing::expected_files;
using testing::ExpectedFiles;
using testing::file_name;
using testing::kLinearCases;
using testing::read_file;
using testing::run_tool;
using testing::same_text;
using testing::TempDir;
using testing::ToolRun;
using testing::write_file;

constexpr const char* kExampleInput = "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 0 0 0 -1 0 0 12 0 0\n";
constexpr CardCounts kExampleCounts = {3, 1, 2, 4, 2, 0, -1, 12};

// The files of the card counts `counts`, in `folder`.
void expect_files(const std::filesystem::path& folder, const CardCounts& counts) {
  testing::expect_files(folder, expected_files(counts));
}

void expect_silent_success(const ToolRun& run) {
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "");
}

struct InputCase {
  const char* name;
  const char* input;
  CardCounts counts;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const InputCase& row, std::ostream* out) { *out << row.name; }

// How the card count of each case follows from the text on standard input.
const InputCase kInputs[] = {
    {"example", kExampleInput, kExampleCounts},
    {"one_triple_for_all", "5 7 9", {5, 5, 5, 5, 5, 5, 5, 5}},
    {"empty_input_starts_at_zero", "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"three_triples_repeat_the_third", "2 0 0 3 0 0 4 0 0", {2, 3, 4, 4, 4, 4, 4, 4}},
    {"letter_as_card_count_gives_zero", "4 0 0 x 0 0 6 0 0", {4, 0, 0, 0, 0, 0, 0, 0}},
    {"letter_after_card_count_keeps_it", "4 0 0 7 x 0 6 0 0", {4, 7, 7, 7, 7, 7, 7, 7}},
    {"lone_sign_gives_zero", "2 0 0 - 0 0", {2, 0, 0, 0, 0, 0, 0, 0}},
    {"decimal_point_stops_the_number", "3.7 0 0 5 0 0", {3, 3, 3, 3, 3, 3, 3, 3}},
    {"letters_stop_the_number", "12abc 0 0 5 0 0", {12, 12, 12, 12, 12, 12, 12, 12}},
    {"overflow_below_clamps_to_smallest",
     "2 0 0 -99999999999 0 0 5 0 0",
     {2, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
    {"overflow_in_second_integer_keeps_count", "6 99999999999 0 5 0 0", {6, 6, 6, 6, 6, 6, 6, 6}},
    {"any_white_space_separates",
     "\t1\n2\r\n3   4\v5 6\f7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25",
     {1, 4, 7, 10, 13, 16, 19, 22}},
    {"other_integers_change_nothing",
     "3 -5 2147483647 3 8 9 3 1 1 3 0 0 3 3 3 3 7 7 3 4 4 3 9 9",
     {3, 3, 3, 3, 3, 3, 3, 3}},
};

class CaseInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(CaseInput, ReadsTheCardCountOfEachCase) {
  const InputCase& row = GetParam();
  EXPECT_EQ(testing::counts_read(row.input), row.counts);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CaseInput, ::testing::ValuesIn(kInputs),
                         [](const auto& test) { return std::string(test.param.name); });

// Each file's size and SHA-256 sum, written out: computed once from a
// separate reference of the game's rules, so that no table or function of
// the tool decides what is expected. The bytes are those of the files with
// line feeds; where text files are translated, the carriage returns are
// taken off first.
struct PinnedFile {
  std::size_t size;
  const char* sha256;
};

struct PinnedBatch {
  const char* name;
  const char* input;
  std::array<PinnedFile, 8> files;
};

void PrintTo(const PinnedBatch& row, std::ostream* out) { *out << row.name; }

const PinnedBatch kPinnedBatches[] = {
    {"example",
     kExampleInput,
     {{{214, "a4073c595530ddb3bde40ca85d42012d949c8ec4ad8054422b4f9b6f8856415d"},
       {72, "fe3cc3ff442bc1def1571a7c8898a6a60c7d7eb312d2d1204d836ea1831d9be7"},
       {137, "87df8a00f79de5d63412f5f3c1603d99a160fc2630c92a70d272c88e13378b07"},
       {303, "5b7c0bc34beaab8c79e0b18e3d9e8bb7de4d86ae2e13e66d8c74ad12eeb5c51b"},
       {121, "06b58db7485c09e18da95249eac5486dc0ba29ba19e40c966391d28cab35021d"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"},
       {76, "ca5b8caa6a29032a82e0e1ae607562142194da8a7c83b16391b24a8e408fd99f"},
       {1101, "b810028e820eda6526217c372cd717aeb685401e819339b48b9148aa188efb44"}}}},
    {"one_triple_for_all",
     "5 7 9",
     {{{396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {304, "915ae83aa080390eff388d63ef83c288983508e87a94a2b93b4e06af822dd5a6"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"}}}},
    {"bad_token_as_second_card_count",
     "4 0 0 x 0 0",
     {{{303, "5b7c0bc34beaab8c79e0b18e3d9e8bb7de4d86ae2e13e66d8c74ad12eeb5c51b"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"},
       {60, "823a0ff2140b24b7c779ca5dc078c60f0b1e6a2d6ed69f3b6556d1269d8e73f7"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"},
       {72, "1c775e183c873972f7d914a4bb8959b2def0795253ce5b6b649875862b2b2fa6"}}}},
    {"one_to_four_cards",
     "1 0 0 2 0 0 3 0 0 4 0 0 4 0 0 3 0 0 2 0 0 1 0 0",
     {{{72, "fe3cc3ff442bc1def1571a7c8898a6a60c7d7eb312d2d1204d836ea1831d9be7"},
       {137, "87df8a00f79de5d63412f5f3c1603d99a160fc2630c92a70d272c88e13378b07"},
       {214, "a4073c595530ddb3bde40ca85d42012d949c8ec4ad8054422b4f9b6f8856415d"},
       {303, "5b7c0bc34beaab8c79e0b18e3d9e8bb7de4d86ae2e13e66d8c74ad12eeb5c51b"},
       {243, "e06e3305c4c14495f4c875871c6e998a48dc4be8dfa358b11e63083c9ec51c83"},
       {214, "a4073c595530ddb3bde40ca85d42012d949c8ec4ad8054422b4f9b6f8856415d"},
       {137, "87df8a00f79de5d63412f5f3c1603d99a160fc2630c92a70d272c88e13378b07"},
       {72, "fe3cc3ff442bc1def1571a7c8898a6a60c7d7eb312d2d1204d836ea1831d9be7"}}}},
    {"thousands_of_cards",
     "3000 0 0 2999 0 0 1234 0 0 4001 0 0 2500 0 0 1000 0 0 999 0 0 4096 0 0",
     {{{309881, "0796214994f931d854f157fc8b545ecd69daa2c4c01dce98f49c5953bb10e0f5"},
       {309714, "0352cc49aa87056cf48fffa07f4381c9a3cf0804f6954692cf87cd89de05aba8"},
       {124819, "bc5de52c5a27e8abe89b9d9a92a81758206bc4709a4a16361040e9c41923aae4"},
       {403204, "fc358d936aed27b114456b5cfe53e3da06fc8b466f3a0d228494ac510496068f"},
       {178071, "22394bdb0dd97df833ea4043247c69c46d204062aa58cc83731f1ea47cfe2e12"},
       {100259, "17601c62f2463b668505748dec9bfbfccf1af5016d18651dd473cc14d4dcfb29"},
       {100234, "1cffcdd357170f28525d5b4e1c4e8a36889ec582d7d366b39607404427ca8ebe"},
       {424441, "fbef439431d64261fc6d84cdd5aabf36e18f5522aac52a1b03ebfdb5a2475956"}}}},
    {"many_pure_cards",
     "10 0 0 10 0 0 10 0 0 10 0 0 250000 0 0 10 0 0 10 0 0 10 0 0",
     {{{745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {19805579, "ee1327e7f8c7a9de87beb37371e3c32e1afe881804d3ba0cdf4685cd33a49302"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"}}}},
};

class PinnedFiles : public ::testing::TestWithParam<PinnedBatch> {};

TEST_P(PinnedFiles, ToolWritesTheseBytes) {
  const PinnedBatch& row = GetParam();
  const TempDir folder;
  expect_silent_success(run_tool(folder.path, row.input));
  for (std::size_t i = 0; i < row.files.size(); ++i) {
    const std::string bytes = testing::from_text_file(read_file(folder.path / file_name(i)));
    const std::string sum = testing::sha256_hex(bytes);
    EXPECT_TRUE(bytes.size() == row.files[i].size && sum == row.files[i].sha256)
        << file_name(i) << ": " << bytes.size() << " bytes, SHA-256 " << sum << "; pinned "
        << row.files[i].size << " bytes, SHA-256 " << row.files[i].sha256;
  }
}

INSTANTIATE_TEST_SUITE_P(Batches, PinnedFiles, ::testing::ValuesIn(kPinnedBatches),
                         [](const auto& test) { return std::string(test.param.name); });

// The sums of the reference files themselves, so that a change to the
// in-process reference shows too.
TEST(PinnedFiles, AreThoseOfTheReference) {
  const PinnedBatch& example = kPinnedBatches[0];
  for (std::size_t i = 0; i < kExampleCounts.size(); ++i) {
    EXPECT_EQ(testing::sha256_hex(expected_file(i, kExampleCounts[i])), example.files[i].sha256)
        << file_name(i) << " of the reference";
  }
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(testing::sha256_hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(testing::sha256_hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(testing::sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(testing::sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(CaseInputOverflow, AboveClampsToLargest) {
  std::istringstream in("99999999999 1 1");
  CaseParams params;
  read_case_params(in, params);
  EXPECT_EQ(params.card_count, INT32_MAX);
  EXPECT_TRUE(in.fail());
}

// The locales that write numbers otherwise must be installed in CI;
// elsewhere their tests are skipped.
#define REQUIRE_LOCALE(locale)                            \
  do {                                                    \
    if (!testing::locale_installed(locale)) {             \
      if (std::getenv("CI") != nullptr) {                 \
        FAIL() << (locale) << " must be installed in CI"; \
      }                                                   \
      GTEST_SKIP() << (locale) << " is not installed";    \
    }                                                     \
  } while (false)

// Numbers are read in the classic locale whatever the environment names:
// a full stop or a comma stops a number, even where the locale groups
// digits with it (de_DE: 1.001, en_US: 1,001) or writes decimals with it.
const InputCase kLocaleInputs[] = {
    {"example", kExampleInput, kExampleCounts},
    {"decimal_point", "3.7 0 0 5 0 0", {3, 3, 3, 3, 3, 3, 3, 3}},
    {"decimal_comma", "2,5 0 0 4 0 0", {2, 2, 2, 2, 2, 2, 2, 2}},
    {"grouped_with_a_full_stop", "1.001 0 0 5 0 0", {1, 1, 1, 1, 1, 1, 1, 1}},
    {"grouped_with_a_comma", "3 0 0 1,001 0 0 5 0 0", {3, 1, 1, 1, 1, 1, 1, 1}},
};

class LocaleInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(LocaleInput, ToolReadsTheClassicLocaleWhateverTheEnvironment) {
  const InputCase& row = GetParam();
  for (const char* locale : {testing::kCommaDecimalLocale, testing::kCommaGroupingLocale}) {
    REQUIRE_LOCALE(locale);
    SCOPED_TRACE(locale);
    const std::string name = locale;
    const TempDir folder;
    expect_silent_success(run_tool(folder.path, row.input, {},
                                   {"LC_ALL=" + name, "LC_NUMERIC=" + name, "LANG=" + name}));
    expect_files(folder.path, row.counts);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, LocaleInput, ::testing::ValuesIn(kLocaleInputs),
                         [](const auto& test) { return std::string(test.param.name); });

// The same inside one process: the C locale and, where the C++ library has
// it, the global C++ locale that a new stream takes, with stream flags set
// that would change any number written through operator<<.
TEST(Batch, CommaDecimalLocaleAndStreamStateInTheProcessChangeNothing) {
  REQUIRE_LOCALE(testing::kCommaDecimalLocale);
  const std::string expected = testing::reference_strategy_file(12, true);
  const std::string previous_c_locale = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, testing::kCommaDecimalLocale), nullptr);
  const std::string decimal_point = std::localeconv()->decimal_point;
  std::locale previous_locale;
  try {
    previous_locale = std::locale::global(std::locale(testing::kCommaDecimalLocale));
  } catch (const std::runtime_error&) {
    // A C++ library with only the "C" locale (MinGW's); the C one is set.
  }
  std::ostringstream out;
  out.precision(2);
  out.setf(std::ios::fixed | std::ios::showpos | std::ios::showpoint);
  write_linear_strategy(out, 12);
  std::locale::global(previous_locale);
  std::setlocale(LC_ALL, previous_c_locale.c_str());
  EXPECT_EQ(decimal_point, ",");
  EXPECT_TRUE(same_text("N = 12", out.str(), expected));
}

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
// short (write_faults.cpp, loaded with LD_PRELOAD). The batch spans several
// buffers in both of their sizes, so the calls are of every kind the
// writers make: whole buffers, a buffer with the stream's own bytes before
// it, the last short piece, the close.
class WriteFaults : public ::testing::Test {
 protected:
  static constexpr const char* kInput =
      "25000 0 0 3 0 0 12000 0 0 1 0 0 40000 0 0 0 0 0 9000 0 0 -1 0 0";
  static constexpr CardCounts kCounts = {25000, 3, 12000, 1, 40000, 0, 9000, -1};

  // A counted call: "write", "writev" or "close", and the file it touched.
  struct CountedCall {
    std::string kind;
    std::string file;

    std::size_t file_index() const { return static_cast<std::size_t>(file[7] - '1'); }
  };

  // Runs the batch once without a fault, to learn which file each counted
  // call wrote or closed.
  void SetUp() override {
    if (std::string(STRATEGY_BATCH_FAULT_INJECTOR).empty()) {
      GTEST_SKIP() << "faults are injected with LD_PRELOAD, in native Linux builds only";
    }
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

struct BatchRun {
  int failures;
  std::string errors;
};

// The batch run in this process, with `folder` as its working folder.
BatchRun run_cases_in(const std::filesystem::path& folder, std::istream& in,
                      InputErrorProbe probe) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ostringstream errors;
  const int failures = run_cases(in, errors, probe);
  std::filesystem::current_path(previous);
  return {failures, errors.str()};
}
BatchRun run_cases_in(const std::filesystem::path& folder, const std::string& input,
                      InputErrorProbe probe) {
  std::istringstream in(input);
  return run_cases_in(folder, in, probe);
}

// Each file is emptied when its case starts, before the case's integers are
// read: a batch that reads its own first file, as `strategy_batch <
// poker.01.out` does, finds it empty, and every case gets the start count 0.
TEST(Batch, EachFileIsEmptiedBeforeItsCaseIsRead) {
  const TempDir folder;
  write_file(folder.path / "poker.01.out", "3 0 0 4 0 0 5 0 0");
  std::ifstream in(folder.path / "poker.01.out");
  const BatchRun run = run_cases_in(folder.path, in, nullptr);
  EXPECT_EQ(run.failures, 0);
  EXPECT_EQ(run.errors, "");
  expect_files(folder.path, {0, 0, 0, 0, 0, 0, 0, 0});
}

// The stream fails at the second case; the files keep what was read before.
TEST(ReadFailure, ReportedAfterTheEighthCaseWithTheCountsReadBefore) {
  const TempDir folder;
  const BatchRun run = run_cases_in(folder.path, "4 0 0 7", [] { return EIO; });
  EXPECT_EQ(run.failures, 1);
  EXPECT_EQ(run.errors, "strategy_batch: standard input: Input/output error\n");
  expect_files(folder.path, {4, 7, 7, 7, 7, 7, 7, 7});
}

int probes_asked = 0;

// The end of the input and a malformed number are short input, not a read
// error: asked once, at the first read that fails, the probe finds none.
TEST(ReadFailure, NoErrorFromTheProbeMeansShortInput) {
  const TempDir folder;
  // A probe is a plain function, so it counts in a variable of the file;
  // the count starts afresh each time the test runs.
  probes_asked = 0;
  const BatchRun run = run_cases_in(folder.path, "2 0 0 x", [] { return ++probes_asked, 0; });
  EXPECT_EQ(run.failures, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(probes_asked, 1);
}

}  // namespace
}  // namespace strategy_batch
