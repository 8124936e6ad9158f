// What the README, the manual page and the Windows guide show and claim,
// read from the documents themselves and checked by running the tool:
// - transcripts, the console examples with their commands, output and exit
//   status, run in a folder of their own (the README's ```console blocks
//   and the manual page's .EX blocks with "$ " prompts on POSIX systems, the
//   guide's cmd.exe lines under Windows);
// - claims, found by patterns whose captures give both the input and what
//   the document says it gives: card counts, which file has which
//   strategy, the first probabilities and the step, the residue, the error
//   lines, the sizes. Each document holds a known number of each kind, so a
//   claim that is reworded out of its pattern fails as missing, while the
//   prose around the claims may change freely;
// - every relative link and anchor of the Markdown documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "batch_files.hpp"
#include "printf_oracle.hpp"
#include "recording_buffer.hpp"
#include "strategy_writers.hpp"
#include "test_platform.hpp"
#include "text_difference.hpp"
#include "text_lines.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::CardCounts;
using testing::lines_of;
using testing::read_file;
using testing::run_tool;
using testing::TempDir;
using testing::ToolRun;

const std::filesystem::path kSource = STRATEGY_BATCH_SOURCE_DIR;

constexpr const char* kReadme = "README.md";
constexpr const char* kManual = "man/strategy_batch.1.in";
constexpr const char* kGuide = "docs/windows-guide.txt";

std::string document(const std::filesystem::path& path) {
  const std::string text = read_file(path);
  if (text.empty()) {
    ADD_FAILURE() << "cannot read " << path.string();
  }
  return text;
}

// Runs of white space as one space, so that a pattern matches however the
// document wraps its sentence.
std::string folded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      if (!out.empty() && out.back() != ' ') {
        out += ' ';
      }
    } else {
      out += c;
    }
  }
  return out;
}

// The manual page as groff renders it for a terminal, which the build
// writes where groff is installed.
std::optional<std::string> rendered_manual() {
  const std::filesystem::path rendered = STRATEGY_BATCH_RENDERED_MANUAL;
  if (!std::filesystem::exists(rendered)) {
    return std::nullopt;
  }
  return read_file(rendered);
}

// The text of a document that its claims are read from, folded, with the
// README's code quotes (`...`) read as double quotes and its bold marks
// dropped; empty for the manual page when it could not be rendered.
std::string claim_text(const char* name) {
  if (name == std::string(kManual)) {
    return folded(rendered_manual().value_or(""));
  }
  std::string text = folded(document(kSource / name));
  if (name == std::string(kReadme)) {
    text = std::regex_replace(text, std::regex("`"), "\"");
    text = std::regex_replace(text, std::regex("\\*\\*"), "");
  }
  return text;
}

// Every match of `pattern` in `text`, each as its captures (0 is the whole).
std::vector<std::smatch> matches(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  std::vector<std::smatch> found;
  for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
    found.push_back(*it);
  }
  return found;
}

// How many claims of each kind each document makes: a claim that no longer
// matches its pattern shows here as one fewer.
const std::map<std::pair<std::string, std::string>, std::size_t> kClaimCounts = {
    {{kReadme, "card counts"}, 11},
    {{kManual, "card counts"}, 7},
    {{kGuide, "card counts"}, 7},
    {{kReadme, "strategies"}, 2},
    {{kManual, "strategies"}, 2},
    {{kGuide, "strategies"}, 2},
    {{kReadme, "first probabilities"}, 1},
    {{kManual, "first probabilities"}, 1},
    {{kGuide, "first probabilities"}, 1},
    {{kReadme, "step"}, 1},
    {{kManual, "step"}, 1},
    {{kGuide, "step"}, 1},
    {{kReadme, "residue"}, 1},
    {{kManual, "residue"}, 1},
    {{kGuide, "residue"}, 1},
    {{kReadme, "error lines"}, 6},
    {{kManual, "error lines"}, 5},
    {{kGuide, "error lines"}, 1},
    {{kReadme, "transcripts"}, 1},
    {{kManual, "transcripts"}, 3},
    {{kGuide, "transcripts"}, 1},
    {{kReadme, "sizes"}, 6},
    {{kManual, "sizes"}, 6},
    {{kGuide, "sizes"}, 5},
};

void expect_claim_count(const char* name, const char* kind, std::size_t found) {
  EXPECT_EQ(found, kClaimCounts.at({name, kind}))
      << name << ": " << found << " claims of " << kind << " found where the test knows of "
      << kClaimCounts.at({name, kind}) << "; a claim that moved out of its pattern, or a new one";
}

// Whether the manual page's claims can be read here: rendered where groff
// is, which CI must have.
bool manual_readable() {
  if (rendered_manual()) {
    return true;
  }
  if (std::getenv("CI") != nullptr) {
    ADD_FAILURE() << "the manual page must be rendered in CI: groff (groff-base) is missing";
  } else {
    std::fprintf(stderr,
                 "note: groff (Debian's groff-base) is not installed, so the manual "
                 "page is not rendered and its claims are left out\n");
  }
  return false;
}

// The documents whose claims can be read here: the manual page only where
// it was rendered.
std::vector<const char*> claim_documents() {
  std::vector<const char*> names = {kReadme};
  if (manual_readable()) {
    names.push_back(kManual);
  }
  names.push_back(kGuide);
  return names;
}

// ---- Card counts -------------------------------------------------------

// The card counts that a phrase such as "every case N = 5" or "case 1 N = 3,
// cases 2 to 8 N = 0" gives the eight cases, or nothing when it leaves a
// case out or names one twice.
std::optional<CardCounts> counts_of_phrase(const std::string& phrase) {
  CardCounts counts{};
  std::array<bool, 8> named{};
  const std::string pattern = R"((every case|cases? ([1-8])(?: to ([1-8]))?) N = (-?\d+))";
  for (const std::smatch& part : matches(phrase, pattern)) {
    const std::size_t first = part[2].matched ? std::stoul(part[2]) : 1;
    const std::size_t last = part[3].matched ? std::stoul(part[3]) : part[2].matched ? first : 8;
    for (std::size_t i = first; i <= last; ++i) {
      if (named[i - 1]) {
        return std::nullopt;
      }
      named[i - 1] = true;
      counts[i - 1] = static_cast<std::int32_t>(std::stoll(part[4]));
    }
  }
  if (std::count(named.begin(), named.end(), true) != 8) {
    return std::nullopt;
  }
  return counts;
}

// The example input in the encoding a document names. The names are the
// documents' own words; the bytes are what an editor saves under them.
std::optional<std::string> encoded_example(const std::string& encoding) {
  const std::string example = read_file(kSource / "examples/cases.txt");
  const auto utf16 = [&](bool little_endian, bool with_mark) {
    std::string bytes = with_mark ? (little_endian ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (const char c : example) {
      bytes += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return bytes;
  };
  if (encoding == "UTF-8 with a byte-order mark") {
    return "\xEF\xBB\xBF" + example;
  }
  std::smatch parts;
  if (std::regex_match(
          encoding, parts,
          std::regex(R"(UTF-16, (little|big)-endian, (with|without) a byte-order mark)"))) {
    return utf16(parts[1] == "little", parts[2] == "with");
  }
  return std::nullopt;
}

// What a document says an input gives.
struct CountClaim {
  std::string quote;
  std::string input;
  std::string phrase;
};

// The input of a claim: text in quotes as it stands, with ^Z for a Ctrl-Z
// byte; "empty" for no input; or the example input in a named encoding or
// with CR LF line ends.
std::optional<std::string> claim_input(const std::string& text) {
  std::smatch parts;
  if (std::regex_match(text, parts, std::regex(R"delim("([^"]*)")delim"))) {
    return std::regex_replace(parts[1].str(), std::regex(R"(\^Z)"), "\x1A");
  }
  if (text == "empty") {
    return "";
  }
  if (std::regex_match(
          text, parts,
          std::regex(
              R"delim((?:"examples/cases\.txt"|the example batch|"cases\.txt") in (.*))delim"))) {
    return encoded_example(parts[1]);
  }
  if (text == R"delim("examples/cases.txt" with CR LF line ends)delim") {
    return std::regex_replace(read_file(kSource / "examples/cases.txt"), std::regex("\n"), "\r\n");
  }
  return std::nullopt;
}

const char* const kCountsPhrase =
    R"(((?:(?:every case|cases? [1-8](?: to [1-8])?) N = -?\d+(?:, | and |))+))";

// The claims of a document: the rows of the README's table of inputs, the
// sentences '"<input>" gives <counts>' of the others.
std::vector<CountClaim> count_claims(const char* name) {
  const std::string text = claim_text(name);
  std::vector<CountClaim> claims;
  if (name == std::string(kReadme)) {
    const std::string row = std::string(R"(\| ([^|]+?) \| )") + kCountsPhrase + R"( \|)";
    for (const std::smatch& match : matches(text, row)) {
      claims.push_back({match[0], match[1], match[2]});
    }
    return claims;
  }
  const std::string input =
      R"delim(("[^"]*"|(?:the example batch|"cases\.txt") in UTF-(?:8|16)(?:, [a-z]+-endian)?,? with(?:out)? a byte-order mark))delim";
  for (const std::smatch& match : matches(text, input + R"( (?:alone )?gives )" + kCountsPhrase)) {
    claims.push_back({match[0], match[1], match[2]});
  }
  return claims;
}

TEST(DocumentedInputs, GiveTheCardCountsTheySay) {
  for (const char* name : claim_documents()) {
    const std::vector<CountClaim> claims = count_claims(name);
    expect_claim_count(name, "card counts", claims.size());
    for (const CountClaim& claim : claims) {
      SCOPED_TRACE(std::string(name) + ": " + claim.quote);
      const std::optional<std::string> input = claim_input(claim.input);
      const std::optional<CardCounts> counts = counts_of_phrase(claim.phrase);
      ASSERT_TRUE(input) << "no input the test can make: " << claim.input;
      ASSERT_TRUE(counts) << "the card counts do not name each case once: " << claim.phrase;
      // A Ctrl-Z byte ends only input read as text, as on Windows.
      if (input->find('\x1A') != std::string::npos && !testing::kTextModeTranslates) {
        continue;
      }
      // The files of a mistyped card count take terabytes: its counts are
      // read from the same bytes in this process, as the batch reads them.
      if (*std::max_element(counts->begin(), counts->end()) > 1000000) {
        EXPECT_EQ(testing::counts_read(*input), *counts);
        continue;
      }
      const TempDir folder;
      const ToolRun run = run_tool(folder.path, *input);
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_EQ(run.standard_error, "");
      testing::expect_files(folder.path, testing::expected_files(*counts));
    }
  }
}

// ---- What the files hold ------------------------------------------------

// The files the tool writes for `input`, with line feeds.
std::vector<std::string> tool_files(const std::string& input) {
  const TempDir folder;
  const ToolRun run = run_tool(folder.path, input);
  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::string> files;
  for (std::size_t i = 0; i < 8; ++i) {
    files.push_back(testing::from_text_file(read_file(folder.path / testing::file_name(i))));
  }
  return files;
}

// The number at the end of each line of a linear file.
std::vector<std::string> numbers_of(const std::string& file) {
  std::vector<std::string> numbers;
  for (const std::string& line : lines_of(file)) {
    numbers.push_back(line.substr(line.rfind(' ') + 1));
  }
  return numbers;
}

// The case numbers that a list of ranges names, each range matched by
// `range` with its first case and, where it has one, its last captured:
// "Cases 1 to 4 and 6 to 8", or files "poker.01.out to poker.04.out".
std::set<int> cases_named(const std::string& text, const std::string& range) {
  std::set<int> cases;
  for (const std::smatch& part : matches(text, range)) {
    const int first = std::stoi(part[1]);
    const int last = part[2].matched ? std::stoi(part[2]) : first;
    for (int i = first; i <= last; ++i) {
      cases.insert(i);
    }
  }
  return cases;
}

// Which cases a document says get the linear and which the pure strategy:
// the README's and the guide's lists of files, the manual page's cases.
TEST(DocumentedStrategies, AreThoseOfTheFiles) {
  const std::vector<std::string> files = tool_files("2 0 0");
  for (const char* name : claim_documents()) {
    const std::string text = claim_text(name);
    std::vector<std::pair<std::set<int>, std::string>> claims;
    if (name == std::string(kManual)) {
      for (const std::smatch& match :
           matches(text, R"(Cases? ([1-8](?:(?: to |, | and )[1-8])*) gets? the (linear|pure))")) {
        claims.emplace_back(cases_named(match[1], R"(([1-8])(?: to ([1-8]))?)"), match[2]);
      }
    } else {
      const std::string files_pattern =
          R"delim(((?:"?poker\.0[1-8]\.out"?(?: to "?poker\.0[1-8]\.out"?)?(?:, )?)+)(?: \|)? (?:the )?(linear|pure))delim";
      for (const std::smatch& match : matches(text, files_pattern)) {
        claims.emplace_back(
            cases_named(match[1],
                        R"delim(poker\.0([1-8])\.out"?(?: to "?poker\.0([1-8])\.out)?)delim"),
            match[2]);
      }
    }
    expect_claim_count(name, "strategies", claims.size());
    for (const auto& [cases, strategy] : claims) {
      for (const int i : cases) {
        const std::string& file = files[static_cast<std::size_t>(i - 1)];
        const std::string first_line = file.substr(0, file.find('\n'));
        EXPECT_EQ(first_line, strategy == "linear" ? "1 open: check 0.9" : "1 open: check ")
            << name << " says case " << i << " gets the " << strategy << " strategy";
      }
    }
  }
}

// The first card's probabilities, the step from card to card, and the
// residue on the last card, as each document gives them.
TEST(DocumentedProbabilities, AreThoseTheToolWrites) {
  for (const char* name : claim_documents()) {
    SCOPED_TRACE(name);
    const std::string text = claim_text(name);
    const auto first = matches(
        text,
        R"(Card 1 checks and folds with probability (\d\.\d+) and bets and calls with (\d\.\d+))");
    expect_claim_count(name, "first probabilities", first.size());
    for (const std::smatch& claim : first) {
      const std::vector<std::string> numbers = numbers_of(tool_files("5 0 0")[0]);
      ASSERT_GE(numbers.size(), 2U);
      EXPECT_EQ(numbers[0], claim[1].str()) << claim[0];
      EXPECT_EQ(numbers[1], claim[2].str()) << claim[0];
    }
    // "by 0.9 / (N - 1)": the step that takes card 1 to card 2, here for
    // N = 7, where a step of 0.9 / N or 0.9 / (N - 2) would show.
    const auto step = matches(text, R"(by (\d\.\d+) ?/ ?\(N ?[-\xE2\x88\x92]+ ?(\d)\))");
    expect_claim_count(name, "step", step.size());
    for (const std::smatch& claim : step) {
      const double size = std::stod(claim[1]) / (7 - std::stod(claim[2]));
      const std::vector<std::string> numbers = numbers_of(tool_files("7 0 0")[0]);
      ASSERT_GE(numbers.size(), 6U);
      EXPECT_EQ(numbers[4], testing::printf_g(0.9 - size)) << claim[0];
      EXPECT_EQ(numbers[5], testing::printf_g(0.1 + size)) << claim[0];
    }
    const auto residue = matches(text, R"delim(\("?(\d\.\d+e-\d+)"? for N = (\d+)\))delim");
    expect_claim_count(name, "residue", residue.size());
    for (const std::smatch& claim : residue) {
      const std::vector<std::string> numbers = numbers_of(tool_files(claim[2].str() + " 0 0")[0]);
      ASSERT_FALSE(numbers.empty());
      EXPECT_EQ(numbers.back(), claim[1].str()) << claim[0];
    }
  }
}

// ---- Error lines ----------------------------------------------------------

// A folded text cut after each full stop that ends a sentence: one that a
// space and a capital letter follow.
std::vector<std::string> sentences(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '.' && text[i + 1] == ' ' &&
        std::isupper(static_cast<unsigned char>(text[i + 2])) != 0) {
      found.push_back(text.substr(start, i + 1 - start));
      start = i + 2;
    }
  }
  found.push_back(text.substr(start));
  return found;
}

// The situations that the documents name, as the test makes them; each
// gives the error lines of one run.
std::optional<std::string> error_output_of(const std::string& situation) {
  const TempDir folder;
  if (std::regex_search(situation, std::regex(R"(folder named "?poker\.03\.out"? in the way)"))) {
    std::filesystem::create_directory(folder.path / "poker.03.out");
    return run_tool(folder.path, "1 0 0").standard_error;
  }
  if (std::regex_search(situation, std::regex(R"("?poker\.06\.out"? on a full disk)"))) {
    if (testing::kNoFullDevice != nullptr) {
      return std::nullopt;
    }
    std::filesystem::create_symlink("/dev/full", folder.path / "poker.06.out");
    return run_tool(folder.path, "1 0 0").standard_error;
  }
  if (std::regex_search(situation, std::regex("folder as standard input"))) {
    return run_tool(folder.path, testing::UnreadableInput::folder).standard_error;
  }
  if (std::regex_search(situation, std::regex("closed standard input|standard input closed"))) {
    return run_tool(folder.path, testing::UnreadableInput::closed).standard_error;
  }
  ADD_FAILURE() << "no way to make this situation: " << situation;
  return std::nullopt;
}

const char* const kSituation =
    R"delim((a folder named "?poker\.03\.out"? in the way|"?poker\.06\.out"? on a full disk|a folder as standard input(?: \([^)]*\))?|a closed standard input|standard input closed(?: \([^)]*\))?))delim";

// The error line that a document says a situation gives, on Linux or under
// Wine: the README's table (Linux) and sentences '<situation> gives
// "<line>"', which speak for the platform their sentence names ("On
// Linux", "Under Wine"), else for the document's own.
TEST(DocumentedErrors, AreTheLinesTheToolWrites) {
  for (const char* name : claim_documents()) {
    const std::string text = claim_text(name);
    struct Claim {
      std::string situation;
      std::string line;
      bool wine;
    };
    std::vector<Claim> claims;
    const std::string line = R"delim("(strategy_batch: [^"]+)")delim";
    for (const std::smatch& match :
         matches(text, std::string(R"(\| )") + kSituation + R"( \| )" + line + R"( \|)")) {
      claims.push_back({match[1], match[2], false});
    }
    // Sentence by sentence, for the platform that each names.
    const bool document_speaks_for_wine = name == std::string(kGuide);
    for (const std::string& words : sentences(text)) {
      const bool wine = words.find("Under Wine") != std::string::npos ||
                        (document_speaks_for_wine && words.find("On Linux") == std::string::npos);
      for (const std::smatch& match : matches(words, kSituation + std::string(" gives ") + line)) {
        claims.push_back({match[1], match[2], wine});
      }
    }
    expect_claim_count(name, "error lines", claims.size());
    for (const Claim& claim : claims) {
      if (claim.wine != testing::kTextModeTranslates) {
        continue;
      }
      const std::optional<std::string> written = error_output_of(claim.situation);
      if (written) {
        EXPECT_EQ(testing::from_text_file(*written), claim.line + "\n")
            << name << ": " << claim.situation << " gives \"" << claim.line << "\"";
      }
    }
  }
}

// ---- Sizes ----------------------------------------------------------------

// The card count of the written files behind the documents' rule for sizes.
constexpr std::int32_t kMeasuredCards = 4000000;

std::uint64_t file_size(std::int32_t card_count, bool linear) {
  // The files of the rules and the estimates, written once each.
  static std::uint64_t measured[2] = {0, 0};
  if (card_count == kMeasuredCards && measured[linear ? 1 : 0] != 0) {
    return measured[linear ? 1 : 0];
  }
  testing::RecordingBuffer counting(false);
  std::ostream out(&counting);
  (linear ? write_linear_strategy : write_pure_strategy)(out, card_count);
  if (card_count == kMeasuredCards) {
    measured[linear ? 1 : 0] = counting.bytes;
  }
  return counting.bytes;
}

// The documents' rule for a file's size: `per_card` bytes a card plus
// `per_digit` a digit of its label, less the newline that the last line
// lacks.
double size_by_rule(std::int64_t card_count, double per_card, double per_digit = 4) {
  double digits = 0;
  for (std::int64_t low = 1, width = 1; low <= card_count; low *= 10, ++width) {
    digits += static_cast<double>(width * (std::min(low * 10 - 1, card_count) - low + 1));
  }
  return per_card * static_cast<double>(card_count) + per_digit * digits - 1;
}

// A file's size in bytes: written and counted up to a few million cards;
// beyond, the rule scaled by how far it is from the written file at
// 4,000,000 cards. A text file where lines end in CR LF takes one byte
// more a line.
double size_of(std::int32_t card_count, bool linear, bool text_file) {
  double bytes = 0;
  if (card_count <= kMeasuredCards) {
    bytes = static_cast<double>(file_size(card_count, linear));
  } else {
    const double per_card = linear ? 89 : 57;
    bytes = size_by_rule(card_count, per_card) *
            static_cast<double>(file_size(kMeasuredCards, linear)) /
            size_by_rule(kMeasuredCards, per_card);
  }
  return text_file ? bytes + 4.0 * card_count - 1 : bytes;
}

// A size shown to as many places as the document shows it.
double shown_as(double bytes, double unit, const std::string& shown) {
  const double places = shown.find('.') == std::string::npos ? 1 : 10;
  return std::round(bytes / unit * places) / places;
}

// The sizes and the per-card rule a document gives, for its own files:
// Windows text files in the guide, files with line feeds elsewhere. The
// sizes of more than 4,000,000 cards are the rule scaled, as size_of says.
TEST(DocumentedSizes, AreThoseOfTheFiles) {
  for (const char* name : claim_documents()) {
    SCOPED_TRACE(name);
    const std::string text = claim_text(name);
    const bool text_file = name == std::string(kGuide);
    const auto count = [](const std::string& digits) {
      return static_cast<std::int32_t>(std::stoll(std::regex_replace(digits, std::regex(","), "")));
    };
    std::size_t found = 0;
    for (const std::smatch& claim : matches(text, R"(([\d,]+) cards(?:, [^,]*,)? make (\d+) MB)")) {
      ++found;
      EXPECT_EQ(shown_as(size_of(count(claim[1]), true, text_file), 1e6, claim[2]),
                std::stod(claim[2]))
          << claim[0];
    }
    for (const std::smatch& claim : matches(text, R"((\d+) bytes a card on average)")) {
      ++found;
      EXPECT_EQ(std::round(size_of(kMeasuredCards, true, text_file) / kMeasuredCards),
                std::stod(claim[1]))
          << claim[0];
    }
    for (const std::smatch& claim : matches(text, R"(N = (\d+), takes about (\d+) GB)")) {
      ++found;
      EXPECT_EQ(shown_as(size_of(count(claim[1]), true, text_file), 1e9, claim[2]),
                std::stod(claim[2]))
          << claim[0];
    }
    // One case keeps its small card count; the other seven, six linear and
    // the pure one, take the largest.
    const double largest_batch =
        6 * size_of(INT32_MAX, true, text_file) + size_of(INT32_MAX, false, text_file);
    for (const std::smatch& claim : matches(text, R"(seven files of some ([\d.]+) TB)")) {
      ++found;
      EXPECT_EQ(shown_as(largest_batch, 1e12, claim[1]), std::stod(claim[1])) << claim[0];
    }
    for (
        const std::smatch& claim : matches(
            text,
            R"(six linear ones of about (\d+) GB each and the pure one of about (\d+) GB, some ([\d.]+) TB in all)")) {
      ++found;
      EXPECT_EQ(shown_as(size_of(INT32_MAX, true, text_file), 1e9, claim[1]), std::stod(claim[1]));
      EXPECT_EQ(shown_as(size_of(INT32_MAX, false, text_file), 1e9, claim[2]), std::stod(claim[2]));
      EXPECT_EQ(shown_as(largest_batch, 1e12, claim[3]), std::stod(claim[3])) << claim[0];
    }
    // The rule, on the written files of 4,000,000 cards: within a hundredth
    // for the linear strategy, whose numbers vary in length, and exactly,
    // but for the line end that the last line lacks, for the pure one.
    const auto expect_rule = [&](const std::smatch& claim, bool linear, bool windows,
                                 double per_card, double per_digit) {
      ++found;
      const double bytes = size_of(kMeasuredCards, linear, windows);
      const double rule = size_by_rule(kMeasuredCards, per_card, per_digit);
      if (linear) {
        EXPECT_NEAR(bytes / rule, 1.0, 0.01) << claim[0];
      } else {
        EXPECT_NEAR(bytes, rule, 1) << claim[0];
      }
    };
    double linear_per_card = 0;
    double pure_per_card = 0;
    for (const std::smatch& claim : matches(
             text,
             R"(linear (?:strategy )?file takes about (\d+) bytes per card plus (\d) per digit)")) {
      linear_per_card = std::stod(claim[1]);
      expect_rule(claim, true, text_file, linear_per_card, std::stod(claim[2]));
    }
    for (const std::smatch& claim :
         matches(text, R"(pure (?:strategy )?file takes (\d+) bytes plus (\d) per digit)")) {
      pure_per_card = std::stod(claim[1]);
      expect_rule(claim, false, text_file, pure_per_card, std::stod(claim[2]));
    }
    // More than the rules just given, on Windows.
    for (const std::smatch& claim :
         matches(text, R"(On Windows each card takes (\d) bytes more)")) {
      const double more = std::stod(claim[1]);
      expect_rule(claim, true, true, linear_per_card + more, 4);
      expect_rule(claim, false, true, pure_per_card + more, 4);
      found -= 1;
    }
    expect_claim_count(name, "sizes", found);
  }
}

// ---- Transcripts ----------------------------------------------------------

// One example session: commands, each with the output it shows.
struct Transcript {
  std::string where;
  std::vector<std::pair<std::string, std::string>> steps;
};

// The transcripts with the newline after each step's last line of output
// taken off, as the outputs of the steps are compared.
std::vector<Transcript> without_final_newlines(std::vector<Transcript> transcripts) {
  for (Transcript& transcript : transcripts) {
    for (auto& step : transcript.steps) {
      if (!step.second.empty()) {
        step.second.pop_back();
      }
    }
  }
  return transcripts;
}

// Blocks of `lines` from a line equal to `open` to one equal to `close`,
// whose commands start with `prompt`; any other line is output of the
// command before it.
std::vector<Transcript> prompted_blocks(const std::string& name,
                                        const std::vector<std::string>& lines,
                                        const std::string& open, const std::string& close,
                                        const std::string& prompt) {
  std::vector<Transcript> found;
  std::optional<Transcript> block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!block && line == open) {
      block = Transcript{name + ", line " + std::to_string(i + 1), {}};
    } else if (block && line == close) {
      if (!block->steps.empty()) {
        found.push_back(*block);
      }
      block.reset();
    } else if (block && line.rfind(prompt, 0) == 0) {
      block->steps.push_back({line.substr(prompt.size()), ""});
    } else if (block && !block->steps.empty()) {
      std::string& output = block->steps.back().second;
      output += line + "\n";
    }
  }
  return without_final_newlines(found);
}

// The README's ```console blocks.
std::vector<Transcript> readme_transcripts() {
  return prompted_blocks(kReadme, lines_of(document(kSource / kReadme)), "```console", "```", "$ ");
}

// The manual page's .EX blocks with "$ " prompts, their roff escapes read
// as a renderer reads them.
std::vector<Transcript> manual_transcripts() {
  std::vector<std::string> lines;
  for (std::string line : lines_of(document(kSource / kManual))) {
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"(\\\(aq)"), "'");
    line = std::regex_replace(line, std::regex(R"(\\e)"), "\\");
    lines.push_back(line);
  }
  return prompted_blocks(kManual, lines, ".EX", ".EE", "$ ");
}

// The guide's cmd.exe sessions: indented lines after the prompt of the
// folder that the guide works in, up to a blank line.
constexpr const char* kGuideFolder = R"(C:\Users\me\strategies)";

std::vector<Transcript> guide_transcripts() {
  std::vector<Transcript> found;
  const std::string prompt = std::string("  ") + kGuideFolder + ">";
  std::optional<Transcript> block;
  const std::vector<std::string> lines = lines_of(document(kSource / kGuide));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind(prompt, 0) == 0) {
      if (!block) {
        block = Transcript{std::string(kGuide) + ", line " + std::to_string(i + 1), {}};
      }
      block->steps.push_back({line.substr(prompt.size()), ""});
    } else if (block && line.rfind("  ", 0) == 0) {
      block->steps.back().second += line.substr(2) + "\n";
    } else if (block) {
      found.push_back(*block);
      block.reset();
    }
  }
  return without_final_newlines(found);
}

// The paths and commands that a transcript names, and what the test puts
// in their place: the built tool, the example input of the source tree,
// the test's own folder.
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
  if (testing::kTextModeTranslates && !example.empty() &&
      (example[0] == '\\' || example[0] == '/')) {
    example = "Z:" + example;
  }
  replace("/usr/share/doc/strategy-batch/examples/cases.txt", example);
  replace(R"(C:\Tools\cases.txt)", example);
  replace(R"(C:\Tools\strategy_batch.exe)", testing::built_tool().make_preferred().string());
  replace(kGuideFolder, std::filesystem::path(folder).make_preferred().string());
  return command;
}

// Each step's output, with the newline that ends it taken off: the script
// prints a line of its own before each step, which `marker` opens.
std::vector<std::string> step_outputs(std::string output, const std::string& marker) {
  output = std::regex_replace(output, std::regex("\r\n"), "\n");
  std::vector<std::string> outputs;
  std::size_t at = output.find(marker);
  while (at != std::string::npos) {
    const std::size_t start = at + marker.size();
    const std::size_t next = output.find(marker, start);
    std::string step =
        output.substr(start, (next == std::string::npos ? output.size() : next) - start);
    if (!step.empty() && step.back() == '\n') {
      step.pop_back();
    }
    outputs.push_back(step);
    at = next;
  }
  return outputs;
}

// Runs a transcript's commands one after the other in one shell (cmd.exe
// for the guide's) in a fresh folder, with the tool found as strategy_batch,
// and compares what each prints, standard error included, with what the
// document shows.
void expect_transcript(const Transcript& transcript, bool windows) {
  SCOPED_TRACE(transcript.where);
  const TempDir folder;
  const TempDir scratch;
  std::string script;
  std::vector<std::string> command;
  std::vector<std::string> environment;
  const std::string marker = "\n@@@ step\n";
  if (windows) {
    script = "@echo off\r\ncd /d " + folder.path.string() + "\r\n";
    for (const auto& step : transcript.steps) {
      script += "echo.\r\necho @@@ step\r\n" + substituted(step.first, folder.path) + "\r\n";
    }
    testing::write_file(scratch.path / "transcript.bat", script);
    command = {"cmd", "/c", (scratch.path / "transcript.bat").string()};
  } else {
    // strategy_batch on the PATH starts the built tool, through its
    // emulator where it has one.
    std::string tool_start = "#!/bin/sh\nexec";
    for (const std::string& word : testing::tool_command()) {
      tool_start += " '" + word + "'";
    }
    testing::write_file(scratch.path / "strategy_batch", tool_start + " \"$@\"\n");
    std::filesystem::permissions(scratch.path / "strategy_batch",
                                 std::filesystem::perms::owner_all);
    script = "exec 2>&1\n";
    for (const auto& step : transcript.steps) {
      script += "printf '\\n@@@ step\\n'\n" + substituted(step.first, folder.path) + "\n";
    }
    testing::write_file(scratch.path / "transcript.sh", script);
    command = {"/bin/sh", (scratch.path / "transcript.sh").string()};
    const char* const path = std::getenv("PATH");
    environment = {"PATH=" + scratch.path.string() + ":" +
                   (path != nullptr ? path : "/usr/bin:/bin")};
  }
  const testing::ProcessSpec spec{command,
                                  environment,
                                  folder.path,
                                  std::nullopt,
                                  scratch.path / "output",
                                  scratch.path / "errors"};
  testing::run_process(spec);
  const std::vector<std::string> outputs =
      step_outputs(read_file(spec.output) + read_file(spec.error), marker);
  ASSERT_EQ(outputs.size(), transcript.steps.size())
      << "the session stopped early: " << read_file(spec.output);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_TRUE(testing::same_text("after \"" + transcript.steps[i].first + "\"", outputs[i],
                                   transcript.steps[i].second));
  }
}

// The POSIX sessions of the README and the manual page where a POSIX shell
// runs them, the guide's cmd.exe sessions on Windows (under Wine, as CI
// runs them). Each document's sessions are counted wherever it runs.
TEST(DocumentedTranscripts, RunAsShown) {
  const std::vector<Transcript> readme = readme_transcripts();
  const std::vector<Transcript> manual = manual_transcripts();
  const std::vector<Transcript> guide = guide_transcripts();
  expect_claim_count(kReadme, "transcripts", readme.size());
  expect_claim_count(kManual, "transcripts", manual.size());
  expect_claim_count(kGuide, "transcripts", guide.size());
  if (testing::kTextModeTranslates) {
    for (const Transcript& transcript : guide) {
      expect_transcript(transcript, true);
    }
    return;
  }
  for (const std::vector<Transcript>* transcripts : {&readme, &manual}) {
    for (const Transcript& transcript : *transcripts) {
      expect_transcript(transcript, false);
    }
  }
}

// ---- What the guide shows as the README does ------------------------------

// The linear file for N = 3 as the guide sets a file's lines, indented by
// two; the README and the manual page show it in their transcripts.
TEST(Documents, GuideShowsTheFileForThreeCardsAsTheToolWritesIt) {
  const std::string file = tool_files("3 0 0")[0];
  ASSERT_EQ(lines_of(file).size(), 12U);
  std::string guide;
  for (const std::string& line : lines_of(file)) {
    guide += "  " + line + "\n";
  }
  EXPECT_NE(document(kSource / kGuide).find(guide), std::string::npos) << kGuide;
}

TEST(Documents, ShowTheStartOfTheExampleInput) {
  const std::vector<std::string> example = lines_of(read_file(kSource / "examples/cases.txt"));
  ASSERT_GE(example.size(), 3U);
  EXPECT_NE(document(kSource / kReadme)
                .find("```\n" + example[0] + "\n" + example[1] + "\n" + example[2] + "\n...\n```"),
            std::string::npos)
      << kReadme;
  EXPECT_NE(document(kSource / kGuide)
                .find("  " + example[0] + "\n  " + example[1] + "\n  " + example[2] + "\n  ..."),
            std::string::npos)
      << kGuide;
}

// GitHub's anchor for a heading: lower case, punctuation but hyphens and
// underscores dropped, spaces as hyphens.
std::string anchor_of(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_') {
      anchor += static_cast<char>(std::tolower(byte));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> anchors_in(const std::filesystem::path& markdown) {
  std::set<std::string> anchors;
  bool in_code = false;
  for (const std::string& line : lines_of(read_file(markdown))) {
    if (line.rfind("```", 0) == 0) {
      in_code = !in_code;
    } else if (!in_code && line.rfind("#", 0) == 0) {
      anchors.insert(anchor_of(line.substr(line.find_first_not_of('#') + 1)));
    }
  }
  return anchors;
}

TEST(Documents, RelativeLinksAndAnchorsResolve) {
  std::vector<std::filesystem::path> markdown = {kSource / kReadme};
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") {
      markdown.push_back(entry.path());
    }
  }
  ASSERT_GE(markdown.size(), 5U);
  const std::regex link(R"(\]\(([^)\s]+)\))");
  int links = 0;
  for (const std::filesystem::path& file : markdown) {
    const std::string text = read_file(file);
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1];
      if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) {
        continue;
      }
      ++links;
      const std::size_t hash = target.find('#');
      const std::string path = target.substr(0, hash);
      const std::filesystem::path resolved = path.empty() ? file : file.parent_path() / path;
      EXPECT_TRUE(std::filesystem::exists(resolved))
          << file.filename().string() << ": " << target << " does not exist";
      if (hash != std::string::npos && std::filesystem::exists(resolved)) {
        EXPECT_EQ(anchors_in(resolved).count(target.substr(hash + 1)), 1U)
            << file.filename().string() << ": no heading for " << target;
      }
    }
  }
  EXPECT_GT(links, 20) << "the documents link to one another";
}

// The files of the source tree that the documents name in their text.
TEST(Documents, NameOnlyFilesOfTheSourceTree) {
  const std::regex path(
      R"(\b((?:man|docs|examples|bench|src|tests|cmake)/[A-Za-z0-9_./-]*[A-Za-z0-9_]))");
  for (const char* name : {kReadme, kManual, kGuide}) {
    const std::string text = document(kSource / name);
    for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
      EXPECT_TRUE(std::filesystem::exists(kSource / (*it)[1].str()))
          << name << " names " << (*it)[1] << ", which the source tree does not have";
    }
  }
}

}  // namespace
}  // namespace strategy_batch
