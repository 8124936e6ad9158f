// What the documents name, beside what their blocks show: every relative
// link and anchor of the Markdown documents; every source path of the
// README, the manual page, the guide and docs/*.md; and every test and
// build path of the Markdown documents. Their blocks are read by
// tests/cli/transcripts.py, which runs or refuses each, and the guide's
// sessions run in guide_sessions_test.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text_lines.hpp"
#include "tool_runner.hpp"

namespace strategy_batch {
namespace {

using testing::lines_of;
using testing::read_file;

// Works by pattern matching over plain text: regular expressions pull links, paths and test names
// out of the documents, and what they find is looked up in the source tree or in a set gathered
// from the test sources, the CMake lists or the presets file. Nothing is parsed as Markdown, CMake
// or JSON, so the patterns rely on the spacing and order those files use. The tests share just the
// constants below and can run in any order. Since a pattern that matches nothing would pass
// unnoticed, several tests also demand a least number of finds.
const std::filesystem::path kSource = STRATEGY_BATCH_SOURCE_DIR;

constexpr const char* kReadme = "README.md";
constexpr const char* kManual = "man/strategy_batch.1.in";
constexpr const char* kGuide = "docs/windows-guide.txt";

// An empty text would match no pattern and so pass, hence the failure here. ADD_FAILURE lets the
// test go on and works in a function that returns a value, where an ASSERT_ macro does not
// compile.
std::string document(const std::filesystem::path& path) {
  const std::string text = read_file(path);
  if (text.empty()) {
    ADD_FAILURE() << "cannot read " << path.string();
  }
  return text;
}

// ---- Links and paths --------------------------------------------------------

std::vector<std::filesystem::path> markdown_documents() {
  std::vector<std::filesystem::path> files = {kSource / kReadme};
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") {
      files.push_back(entry.path());
    }
  }
  return files;
}

// GitHub's anchor for a heading: lower case, punctuation but hyphens and
// underscores dropped, spaces as hyphens.
std::string anchor_of(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    // The character functions are undefined for a negative char, which a byte of UTF-8 can be.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_') {
      anchor += static_cast<char>(std::tolower(byte));
    } else if (c == ' ') {
      // Each space gives its own hyphen: "Build & test" loses the & and becomes "build--test".
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> anchors_in(const std::filesystem::path& markdown) {
  std::set<std::string> anchors;
  bool in_code = false;
  for (const std::string& line : lines_of(read_file(markdown))) {
    // A shell comment in a fenced block also starts with #, and must not count as a heading. An
    // opening fence with a language after it toggles too.
    if (line.rfind("```", 0) == 0) {
      in_code = !in_code;
    } else if (!in_code && line.rfind("#", 0) == 0) {
      // For "## Build", find_first_not_of gives 2, and the 1 added skips the space after the
      // hashes.
      anchors.insert(anchor_of(line.substr(line.find_first_not_of('#') + 1)));
    }
  }
  return anchors;
}

TEST(Documents, RelativeLinksAndAnchorsResolve) {
  const std::vector<std::filesystem::path> markdown = markdown_documents();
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

// Whether the source tree has `path`, or, where the document writes it as
// a pattern (`src/strategy_batch.*`, `tests/*_test.cpp`), a file it
// matches.
bool in_source_tree(const std::string& path, const std::string& pattern_rest) {
  if (pattern_rest.empty()) {
    return std::filesystem::exists(kSource / path);
  }
  const std::filesystem::path whole = kSource / (path + pattern_rest);
  const std::string name = whole.filename().string();
  const std::string before = name.substr(0, name.find('*'));
  const std::string after = name.substr(name.find('*') + 1);
  if (!std::filesystem::is_directory(whole.parent_path())) {
    return false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(whole.parent_path())) {
    const std::string file = entry.path().filename().string();
    if (file.size() >= before.size() + after.size() && file.rfind(before, 0) == 0 &&
        file.compare(file.size() - after.size(), after.size(), after) == 0) {
      return true;
    }
  }
  return false;
}

// The files of the source tree that the documents name in their text, the
// README, the manual page, the guide and every document of docs/.
TEST(Documents, NameOnlyFilesOfTheSourceTree) {
  // A path of the tree starts a word that is not the end of another path,
  // such as /usr/src/googletest or build/default/tests/cli-path.
  const std::regex path(
      R"((?:^|[^A-Za-z0-9_./-])((?:man|docs|examples|bench|src|tests|cmake)/[A-Za-z0-9_./-]*[A-Za-z0-9_])(\.?\*[A-Za-z0-9_.]*)?)");
  std::vector<std::filesystem::path> documents = markdown_documents();
  documents.push_back(kSource / kManual);
  documents.push_back(kSource / kGuide);
  int named = 0;
  for (const std::filesystem::path& file : documents) {
    const std::string text = document(file);
    for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
      ++named;
      EXPECT_TRUE(in_source_tree((*it)[1].str(), (*it)[2].str()))
          << file.filename().string() << " names " << (*it)[1] << (*it)[2]
          << ", which the source tree does not have";
    }
  }
  EXPECT_GT(named, 50) << "the documents name the files they are about";
}

// ---- Tests and build paths --------------------------------------------------

// Every "Suite.Name" that the test sources define, and every suite.
std::set<std::string> defined_tests() {
  const std::regex definition(R"(\bTEST(?:_F|_P)?\((\w+), (\w+)\))");
  std::set<std::string> tests;
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "tests")) {
    const std::string text = read_file(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
      tests.insert((*it)[1].str() + "." + (*it)[2].str());
      // The star is literal: a document that names a whole suite writes "Suite.*", which is then
      // found like any other name.
      tests.insert((*it)[1].str() + ".*");
    }
  }
  return tests;
}

TEST(Documents, NameOnlyTestsThatExist) {
  const std::set<std::string> tests = defined_tests();
  ASSERT_GT(tests.size(), 40U);
  // Both parts must start with a capital, which keeps file names such as `README.md` from being
  // taken for tests.
  const std::regex named(R"(`([A-Z][A-Za-z0-9]+\.(?:[A-Z][A-Za-z0-9]+|\*))`)");
  for (const std::filesystem::path& file : markdown_documents()) {
    const std::string text = read_file(file);
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
      EXPECT_EQ(tests.count((*it)[1].str()), 1U)
          << file.filename().string() << " names the test " << (*it)[1] << ", which no test "
          << "source defines";
    }
  }
}

// The presets, each with whether it builds the tests or the benchmarks.
struct Preset {
  bool tests = false;
  bool benchmarks = false;
};

// Read from CMakePresets.json when configuring (tests/CMakeLists.txt), one
// preset a line: its name and whether it builds the tests and the
// benchmarks, each ON or OFF.
std::map<std::string, Preset> configure_presets() {
  std::map<std::string, Preset> presets;
  std::istringstream lines(read_file(STRATEGY_BATCH_PRESETS_FILE));
  std::string name;
  std::string tests;
  std::string benchmarks;
  while (lines >> name >> tests >> benchmarks) {
    presets[name] = {tests == "ON", benchmarks == "ON"};
  }
  return presets;
}

// The build folder's own files beside the targets: the manual page, the
// packages, the emulator's prefix and the tool's wrapper for the
// transcripts.
bool built_file(const std::string& name) {
  // The whole name must match. The .* also accepts a placeholder or a star that a document writes
  // for the version.
  const std::regex other(
      R"((strategy_batch\.1|strategy-batch_.*\.deb|strategy_batch-.*-win64\.zip|wine|tests/cli-path))");
  return std::regex_match(name, other);
}

TEST(Documents, GiveOnlyBuildPathsThatTheirPresetMakes) {
  const std::map<std::string, Preset> presets = configure_presets();
  ASSERT_GT(presets.size(), 8U);
  std::set<std::string> targets;
  std::set<std::string> test_targets;
  std::set<std::string> bench_targets;
  const std::regex target(R"(\b(add_executable|add_strategy_test)\((\w+))");
  for (const char* list : {"src/CMakeLists.txt", "tests/CMakeLists.txt", "bench/CMakeLists.txt"}) {
    const std::string text = read_file(kSource / list);
    for (std::sregex_iterator it(text.begin(), text.end(), target), end; it != end; ++it) {
      // Targets of all three lists go in here; those of tests and bench go into their own sets as
      // well.
      targets.insert((*it)[2]);
      (std::string(list).rfind("tests", 0) == 0   ? test_targets
       : std::string(list).rfind("bench", 0) == 0 ? bench_targets
                                                  : targets)
          .insert((*it)[2]);
    }
  }
  const std::regex path(R"(\bbuild/([a-z0-9<>-]+)/([A-Za-z0-9_.*<>/-]*[A-Za-z0-9_*>]))");
  for (const std::filesystem::path& file : markdown_documents()) {
    const std::string text = read_file(file);
    for (std::sregex_iterator it(text.begin(), text.end(), path), end; it != end; ++it) {
      const std::string preset = (*it)[1];
      const std::string name = (*it)[2];
      const std::string where = file.filename().string() + " gives build/" + preset + "/" + name;
      const bool any_preset = preset == "<preset>";
      // Fatal, because presets.at below would throw for an unknown preset.
      ASSERT_TRUE(any_preset || presets.count(preset) == 1) << where << ": no such preset";
      // The placeholder "<preset>" passes for a preset that builds tests, but not for one that
      // builds benchmarks.
      const Preset kind = any_preset ? Preset{true, false} : presets.at(preset);
      // The narrower sets come first: a test target is in targets too, and would otherwise pass
      // under a preset that builds no tests.
      if (test_targets.count(name) != 0) {
        EXPECT_TRUE(kind.tests) << where << ": the preset builds no tests";
      } else if (bench_targets.count(name) != 0) {
        EXPECT_TRUE(kind.benchmarks) << where << ": the preset builds no benchmarks";
      } else {
        EXPECT_TRUE(targets.count(name) != 0 || built_file(name))
            << where << ": no target or file of the build has that name";
      }
    }
  }
}

}  // namespace
}  // namespace strategy_batch
