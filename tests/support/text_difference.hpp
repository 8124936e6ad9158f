// Where two texts part, told by line, so that a wrong file of any size
// fails with a few lines of message rather than the whole of both texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace strategy_batch::testing {

// The line of `text` that starts at `start`, quoted, without its line end
// and cut at 200 characters.
inline std::string shown_line(std::string_view text, std::size_t start) {
  const std::size_t end = std::min(text.find('\n', start), text.size());
  const std::string line(text.substr(start, std::min<std::size_t>(end - start, 200)));
  return "\"" + line + "\"";
}

// Empty when the texts are equal, else the first line that differs in
// both, or where one ends before the other, and both sizes.
inline std::string first_difference(std::string_view actual, std::string_view expected) {
  if (actual == expected) {
    return "";
  }
  const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(differ.first - actual.begin());
  const std::size_t start = offset == 0 ? 0 : actual.rfind('\n', offset - 1) + 1;
  const auto line =
      static_cast<std::size_t>(std::count(actual.begin(), actual.begin() + offset, '\n')) + 1;
  std::string text = "line " + std::to_string(line) + " differs: expected " +
                     (start < expected.size() ? shown_line(expected, start) : "the end") +
                     ", wrote " + (start < actual.size() ? shown_line(actual, start) : "the end");
  return text + " (" + std::to_string(actual.size()) + " bytes written, " +
         std::to_string(expected.size()) + " expected)";
}

// An assertion on a text named `what` (a file, a card count).
inline ::testing::AssertionResult same_text(const std::string& what, std::string_view actual,
                                            std::string_view expected) {
  const std::string difference = first_difference(actual, expected);
  if (difference.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << ": " << difference;
}

}  // namespace strategy_batch::testing
