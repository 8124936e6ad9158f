// What the README, the manual page and the Windows guide quote of the tool,
// checked against the tool: the files they show, the numbers, counts, sizes
// and error lines they give in a sentence, and the example input. And every
// relative link and anchor of the Markdown documents. An edit to a document
// that no longer matches the tool or the tree fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "recording_buffer.hpp"
#include "strategy_batch.hpp"
#include "strategy_writers.hpp"
#include "test_platform.hpp"
#include "text_lines.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::run_tool;
using testing::TempDir;
using testing::ToolRun;

const std::filesystem::path kSource = STRATEGY_BATCH_SOURCE_DIR;

constexpr const char* kReadme = "README.md";
constexpr const char* kManual = "man/strategy_batch.1.in";
constexpr const char* kGuide = "docs/windows-guide.txt";

std::string document(const char* name) {
  const std::string text = read_file(kSource / name);
  if (text.empty()) {
    ADD_FAILURE() << "cannot read " << (kSource / name).string();
  }
  return text;
}

// Runs of white space as one space, so that a quote matches however the
// document wraps it.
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

void expect_quoted(const char* name, const std::string& quote) {
  EXPECT_NE(folded(document(name)).find(folded(quote)), std::string::npos)
      << name << " no longer says: " << quote;
}

// A file the tool writes for `input`, with line feeds.
std::string tool_file(const std::string& input, int index) {
  const TempDir folder;
  const ToolRun run = run_tool(folder.path, input);
  EXPECT_EQ(run.exit_status, 0);
  return testing::from_text_file(
      read_file(folder.path / ("poker.0" + std::to_string(index + 1) + ".out")));
}

// The linear file for N = 3, as each document sets a file's lines: a
// Markdown code block, a roff block without filling, lines indented by two.
TEST(Documents, ShowTheFileForThreeCardsAsTheToolWritesIt) {
  const std::string file = tool_file("3 0 0", 0);
  ASSERT_EQ(lines_of(file).size(), 12U);
  EXPECT_NE(document(kReadme).find("```\n" + file + "\n```"), std::string::npos) << kReadme;
  std::string manual;
  std::string guide;
  for (const std::string& line : lines_of(file)) {
    manual += std::regex_replace(line, std::regex("-"), "\\-") + "\n";
    guide += "  " + line + "\n";
  }
  EXPECT_NE(document(kManual).find(".nf\n" + manual + ".fi"), std::string::npos) << kManual;
  EXPECT_NE(document(kGuide).find(guide), std::string::npos) << kGuide;
}

TEST(Documents, ShowTheStartOfTheExampleInput) {
  const std::vector<std::string> example = lines_of(read_file(kSource / "examples/cases.txt"));
  ASSERT_GE(example.size(), 3U);
  expect_quoted(kReadme,
                "```\n" + example[0] + "\n" + example[1] + "\n" + example[2] + "\n...\n```");
  expect_quoted(kGuide, "  " + example[0] + "\n  " + example[1] + "\n  " + example[2] + "\n  ...");
}

// The residue a document names for the last card of N cards.
struct QuotedResidue {
  const char* document;
  const char* quote;
  std::int32_t card_count;
  const char* number;
};

TEST(Documents, NameTheResidueOnTheLastCard) {
  const QuotedResidue rows[] = {
      {kReadme, "(`1.11022e-16` for N = 4)", 4, "1.11022e-16"},
      {kGuide, "(1.11022e-16 for N = 4)", 4, "1.11022e-16"},
  };
  for (const QuotedResidue& row : rows) {
    expect_quoted(row.document, row.quote);
    const std::vector<std::string> lines =
        lines_of(tool_file(std::to_string(row.card_count) + " 0 0", 0));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::to_string(row.card_count) + " check-bet: fold " + row.number)
        << row.document;
  }
}

// The card counts a document says an input gives, as the tool reads them.
struct QuotedCounts {
  const char* document;
  const char* quote;
  std::string input;
  std::array<std::int32_t, 8> counts;
};

std::array<std::int32_t, 8> counts_read(const std::string& input) {
  std::istringstream in(input);
  CaseParams params;
  std::array<std::int32_t, 8> counts{};
  for (std::int32_t& count : counts) {
    read_case_params(in, params);
    count = params.card_count;
  }
  return counts;
}

// The example input as a UTF-16 file, little-endian, without or with its
// byte-order mark.
std::string utf16(const std::string& text, bool with_mark) {
  std::string bytes = with_mark ? "\xFF\xFE" : "";
  for (const char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST(Documents, GiveTheCardCountsThatTheInputsGive) {
  const std::string example = read_file(kSource / "examples/cases.txt");
  constexpr std::int32_t kMax = INT32_MAX;
  const QuotedCounts rows[] = {
      {kReadme, "`5 7 9` alone gives every case N = 5", "5 7 9", {5, 5, 5, 5, 5, 5, 5, 5}},
      {kReadme, "empty input gives N = 0 everywhere", "", {0, 0, 0, 0, 0, 0, 0, 0}},
      {kReadme,
       "`3 0 0 x` gives case 1 N = 3 and the other cases N = 0",
       "3 0 0 x",
       {3, 0, 0, 0, 0, 0, 0, 0}},
      {kReadme, "`3 x 0 4 0 0` gives every case N = 3", "3 x 0 4 0 0", {3, 3, 3, 3, 3, 3, 3, 3}},
      {kReadme, "`3.7` reads as 3", "3.7", {3, 3, 3, 3, 3, 3, 3, 3}},
      {kReadme,
       "`3 0 0 99999999999 0 0` gives cases 2 to 8 N = 2147483647",
       "3 0 0 99999999999 0 0",
       {3, kMax, kMax, kMax, kMax, kMax, kMax, kMax}},
      {kReadme,
       "reads as no number at all: every case gets N = 0",
       "\xEF\xBB\xBF" + example,
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {kReadme,
       "reads as no number at all: every case gets N = 0",
       utf16(example, true),
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {kReadme,
       "the example saved so gives N = 3 in every case",
       utf16(example, false),
       {3, 3, 3, 3, 3, 3, 3, 3}},
      {kManual,
       ".B 3 0 0 x gives 3 to case 1 and 0 from case 2 on",
       "3 0 0 x",
       {3, 0, 0, 0, 0, 0, 0, 0}},
      {kManual, ".B 3 x 0 4 0 0 gives 3 to every case", "3 x 0 4 0 0", {3, 3, 3, 3, 3, 3, 3, 3}},
      {kManual, ".B 3.7 reads as 3", "3.7", {3, 3, 3, 3, 3, 3, 3, 3}},
      {kManual,
       "so the example batch saved so gives every case .I N = 3",
       utf16(example, false),
       {3, 3, 3, 3, 3, 3, 3, 3}},
      {kManual,
       ".B 3 0 0 99999999999 0 0 2 0 0 makes seven such files",
       "3 0 0 99999999999 0 0 2 0 0",
       {3, kMax, kMax, kMax, kMax, kMax, kMax, kMax}},
      {kGuide,
       "\"5 7 9\" alone gives every case N = 5, and an empty input gives N = 0",
       "5 7 9",
       {5, 5, 5, 5, 5, 5, 5, 5}},
      {kGuide, "3.7 reads as 3", "3.7", {3, 3, 3, 3, 3, 3, 3, 3}},
      {kGuide,
       "example saved so gives every case N = 3",
       utf16(example, false),
       {3, 3, 3, 3, 3, 3, 3, 3}},
  };
  for (const QuotedCounts& row : rows) {
    expect_quoted(row.document, row.quote);
    EXPECT_EQ(counts_read(row.input), row.counts) << row.document << ": " << row.quote;
  }
}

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

// The documents' rule for a file's size: `per_card` bytes a card plus 4 a
// digit of its label, less the newline that the last line lacks.
double size_by_rule(std::int64_t card_count, double per_card) {
  double digits = 0;
  for (std::int64_t low = 1, width = 1; low <= card_count; low *= 10, ++width) {
    digits += static_cast<double>(width * (std::min(low * 10 - 1, card_count) - low + 1));
  }
  return per_card * static_cast<double>(card_count) + 4 * digits - 1;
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

// A size a document gives, rounded as it shows it, for the files of
// `linear_files` linear and `pure_files` pure strategies of N cards.
struct QuotedSize {
  const char* document;
  const char* quote;
  std::int32_t card_count;
  int linear_files;
  int pure_files;
  bool text_file;
  double unit;
  double shown;
};

TEST(Documents, GiveTheSizesOfTheFiles) {
  constexpr double kMB = 1e6;
  constexpr double kGB = 1e9;
  constexpr double kTB = 1e12;
  constexpr std::int32_t kMax = INT32_MAX;
  const QuotedSize rows[] = {
      {kReadme, "so 4,000,000 cards make 463 MB", 4000000, 1, 0, false, kMB, 463},
      {kReadme, "strategy for N = 2147483647, takes about 272 GB", kMax, 1, 0, false, kGB, 272},
      {kReadme, "seven files of some 1.8 TB together", kMax, 6, 1, false, kTB, 1.8},
      {kManual, "make 463 MB", 4000000, 1, 0, false, kMB, 463},
      {kManual, "116 bytes a card on average", 4000000, 1, 0, false, 4000000, 116},
      {kManual, "= 2147483647, takes about 272 GB", kMax, 1, 0, false, kGB, 272},
      {kManual, "six linear ones of about 272 GB each", kMax, 1, 0, false, kGB, 272},
      {kManual, "the pure one of about 204 GB", kMax, 0, 1, false, kGB, 204},
      {kManual, "some 1.8 TB in all", kMax, 6, 1, false, kTB, 1.8},
      {kGuide, "so 4,000,000 cards make 479 MB", 4000000, 1, 0, true, kMB, 479},
      {kGuide, "N = 2147483647, takes about 281 GB", kMax, 1, 0, true, kGB, 281},
      {kGuide, "seven files of some 1.9 TB together", kMax, 6, 1, true, kTB, 1.9},
  };
  for (const QuotedSize& row : rows) {
    expect_quoted(row.document, row.quote);
    const double bytes = row.linear_files * size_of(row.card_count, true, row.text_file) +
                         row.pure_files * size_of(row.card_count, false, row.text_file);
    // Shown to as many places as the quote has.
    const double places = row.shown == std::floor(row.shown) ? 1 : 10;
    EXPECT_EQ(std::round(bytes / row.unit * places) / places, row.shown)
        << row.document << ": " << row.quote << " (" << bytes << " bytes)";
  }
}

// The rule for a card's bytes, checked on the written files of 4,000,000
// cards: within a hundredth for the linear strategy, whose numbers vary in
// length, and exactly for the pure one.
struct QuotedRule {
  const char* document;
  const char* quote;
  bool linear;
  bool text_file;
  double per_card;
};

TEST(Documents, GiveTheBytesOfACard) {
  const QuotedRule rows[] = {
      {kReadme, "a linear file takes about 89 bytes per card plus 4 per digit", true, false, 89},
      {kReadme, "A pure file takes 57 bytes plus 4 per digit", false, false, 57},
      {kReadme, "On Windows each card takes 4 bytes more", true, true, 93},
      {kReadme, "On Windows each card takes 4 bytes more", false, true, 61},
      {kManual, "takes about 89 bytes per card plus 4 per digit", true, false, 89},
      {kManual, "takes 57 bytes plus 4 per digit", false, false, 57},
      {kGuide, "a linear file takes about 93 bytes per card plus 4 per digit", true, true, 93},
  };
  for (const QuotedRule& row : rows) {
    expect_quoted(row.document, row.quote);
    const double bytes = size_of(kMeasuredCards, row.linear, row.text_file);
    const double rule = size_by_rule(kMeasuredCards, row.per_card);
    if (row.linear) {
      EXPECT_NEAR(bytes / rule, 1.0, 0.01) << row.document << ": " << row.quote;
    } else {
      // Exact, but for the carriage return that a text file's last line,
      // which has no line end, lacks.
      EXPECT_NEAR(bytes, rule, row.text_file ? 1 : 0) << row.document << ": " << row.quote;
    }
  }
}

// The error lines a document quotes, as this platform's tool writes them.
// Each document speaks for its platforms: the README and the manual page
// for Linux, the Windows guide for Windows.
TEST(Documents, QuoteTheErrorLinesOfThisPlatform) {
  const TempDir folder;
  std::filesystem::create_directory(folder.path / "poker.03.out");
  const std::string folder_in_the_way = run_tool(folder.path, "1 0 0").standard_error;
  const TempDir other;
  const std::string folder_as_input =
      run_tool(other.path, testing::UnreadableInput::folder).standard_error;
  const auto expect_line = [](const char* name, const std::string& line,
                              const std::string& written) {
    expect_quoted(name, line);
    EXPECT_EQ(testing::from_text_file(written), line + "\n") << name;
  };
  if (testing::kTextModeTranslates) {
    expect_line(kGuide, "strategy_batch: poker.03.out: Permission denied", folder_in_the_way);
    return;
  }
  for (const char* name : {kReadme, kManual}) {
    expect_line(name, "strategy_batch: poker.03.out: Is a directory", folder_in_the_way);
    expect_line(name, "strategy_batch: standard input: Is a directory", folder_as_input);
  }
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

}  // namespace
}  // namespace strategy_batch
