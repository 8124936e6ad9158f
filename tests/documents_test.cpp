// What the documents hold that no transcript runner sees: no line of the
// Windows guide that a reader could paste whole with a prompt in it, every
// relative link and anchor of the Markdown documents, and every source path
// that the documents name. The README's and the manual page's examples run
// as transcripts (tests/cli/transcripts.py), the guide's sessions in
// guide_sessions_test.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "text_lines.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::lines_of;
using testing::read_file;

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

// A line that holds a prompt and a command, pasted whole, makes the prompt's
// ">" a redirection over the file it names.
TEST(Documents, GuideShowsNoPromptBeforeACommand) {
  const std::regex prompt_and_command(R"([A-Za-z]:\\[^ >]*>\S)");
  const std::vector<std::string> lines = lines_of(document(kSource / kGuide));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FALSE(std::regex_search(lines[i], prompt_and_command))
        << kGuide << ":" << i + 1 << " holds a prompt and a command: " << lines[i];
  }
}

// ---- Links and paths --------------------------------------------------------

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
