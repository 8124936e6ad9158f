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

using testing::CardCounts;
using testing::expect_silent_success;
using testing::expected_file;
using testing::expected_files;
using testing::file_name;
using testing::read_file;
using testing::run_tool;
using testing::same_text;
using testing::TempDir;
using testing::write_file;

constexpr const char* kExampleInput = "3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 0 0 0 -1 0 0 12 0 0\n";
constexpr CardCounts kExampleCounts = {3, 1, 2, 4, 2, 0, -1, 12};

// The files of the card counts `counts`, in `folder`.
void expect_files(const std::filesystem::path& folder, const CardCounts& counts) {
  testing::expect_files(folder, expected_files(counts));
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
    // A full stop or a comma stops a number, even where a locale groups
    // digits with it (de_DE: 1.001, en_US: 1,001) or writes decimals with it.
    {"decimal_comma", "2,5 0 0 4 0 0", {2, 2, 2, 2, 2, 2, 2, 2}},
    {"grouped_with_a_full_stop", "1.001 0 0 5 0 0", {1, 1, 1, 1, 1, 1, 1, 1}},
    {"grouped_with_a_comma", "3 0 0 1,001 0 0 5 0 0", {3, 1, 1, 1, 1, 1, 1, 1}},
};

class CaseInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(CaseInput, ReadsTheCardCountOfEachCase) {
  const InputCase& row = GetParam();
  EXPECT_EQ(testing::counts_read(row.input), row.counts);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CaseInput, ::testing::ValuesIn(kInputs),
                         [](const auto& test) { return std::string(test.param.name); });

// Each file's size and SHA-256 sum, written out: computed by
// tests/pinned_sums.py from the game's rules alone, so that no table or
// function of the tool decides what is expected. Every build runs them, so
// a change that every build makes alike shows as well as one build that
// differs. The bytes are those of the files with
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
    {"large_counts_and_the_smallest",
     "1000003 0 0 77777 0 0 2 0 0 654321 0 0 300001 0 0 -2147483648 0 0 10 0 0 4 0 0",
     {{{112355944, "374086cb4d9c474cfb19c182c0c15d24c448bc93583d53e6a2167068e51879b9"},
       {8417814, "c6c7bb06e5999cf3006835d06d6a91ee187f1c11e7a3eb31fdbd19f3c61cbe8a"},
       {137, "87df8a00f79de5d63412f5f3c1603d99a160fc2630c92a70d272c88e13378b07"},
       {73364766, "3055e6a00cf801053ac3c1cca270789ecb781b06bfaab7ad1a69950958019505"},
       {23855660, "94f1a1719d5c2bc01ffac24b0c5610241ac159dcf7a7c14228e2269b8cd3ad80"},
       {112, "ae0a1cb0cfbb6fcff3a699c1e204d0729c8a9a9d513ae7e806243a18798f9da8"},
       {745, "47fa2e290c4ff88e73557832f17b97d9c3e798be8555963c52614a825faedeca"},
       {303, "5b7c0bc34beaab8c79e0b18e3d9e8bb7de4d86ae2e13e66d8c74ad12eeb5c51b"}}}},
    {"residues_and_a_million_cards",
     "9 0 0 11 0 0 12 0 0 5 0 0 7 0 0 999999 0 0 100000 0 0 3000 0 0",
     {{{716, "a912654f4bd4537a270f43f9b56d89798293153a5de8aeb114c2b675164a0461"},
       {854, "e559c4c28109ad5405ff2fc4b3ba0a833af6e3e6e6bce0339ac0242160bb6f92"},
       {1101, "b810028e820eda6526217c372cd717aeb685401e819339b48b9148aa188efb44"},
       {396, "e3f761c8baa2b936c38cc4ac469aa7a73c14975becc6eab176c2e64ce59d1638"},
       {426, "59ccaba02e30fd0fa0e053e0c755a7746c5d6f2bbc580f995d5d40f047b60e53"},
       {112355696, "98d3cfd1d7d265a51fbfdddc0d76af97831d9ea992e8dc6d84eec4ebb10d1e03"},
       {10836859, "95a690b9b3975b2021515d0cbfaad49f2347402fc7c82c203a65776cbed3be02"},
       {309881, "0796214994f931d854f157fc8b545ecd69daa2c4c01dce98f49c5953bb10e0f5"}}}},
};

class PinnedFiles : public ::testing::TestWithParam<PinnedBatch> {};

TEST_P(PinnedFiles, ToolWritesTheseBytes) {
  const PinnedBatch& row = GetParam();
  const TempDir folder;
  expect_silent_success(run_tool(folder.path, row.input));
  const CardCounts counts = testing::counts_read(row.input);
  for (std::size_t i = 0; i < row.files.size(); ++i) {
    const std::string bytes = testing::from_text_file(read_file(folder.path / file_name(i)));
    const std::string sum = testing::sha256_hex(bytes);
    if (bytes.size() == row.files[i].size && sum == row.files[i].sha256) {
      continue;
    }
    // Where the file parts from the one built with snprintf, which the
    // sums were made to agree with.
    const std::string name = file_name(i) + " (N = " + std::to_string(counts[i]) + ")";
    ADD_FAILURE() << name << ": " << bytes.size() << " bytes, SHA-256 " << sum << "; pinned "
                  << row.files[i].size << " bytes, SHA-256 " << row.files[i].sha256 << "\n"
                  << same_text(name, bytes, expected_file(i, counts[i])).message();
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
// every input gives the tool the same card counts under locales that write
// numbers otherwise.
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

INSTANTIATE_TEST_SUITE_P(Inputs, LocaleInput, ::testing::ValuesIn(kInputs),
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
  // The empty file's reads fail at its end, which is no read error.
  const BatchRun run = run_cases_in(folder.path, in, [] { return 0; });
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
