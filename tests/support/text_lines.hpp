// A text's lines, without their line ends.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace strategy_batch::testing {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

}  // namespace strategy_batch::testing
