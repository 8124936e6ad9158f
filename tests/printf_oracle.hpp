// The C library as the reference for every number and line the tool prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace strategy_batch::testing {

inline std::string printf_g(double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%g", value);
  return std::string(text, static_cast<std::size_t>(length));
}

inline std::string printf_hex(double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%a", value);
  return std::string(text, static_cast<std::size_t>(length));
}

// A strategy file assembled line by line with snprintf, from probabilities
// accumulated the way the game defines them: start at 0.9 and 0.1, move by
// 0.9 / (N - 1) per card, bound at 0 and 1.
inline std::string reference_strategy_file(std::int32_t card_count, bool with_probabilities) {
  static const char* const kTexts[4] = {" open: check ", " check: bet ", " bet: call ",
                                        " check-bet: fold "};
  std::string file;
  char line[96];
  double check_fold = 0.9;
  double bet_call = 0.1;
  const double step = card_count >= 2 ? 0.9 / static_cast<double>(card_count - 1) : 0.0;
  // Cards 1 to N, or the single card N when N is 1 or less.
  for (std::int32_t card = card_count >= 2 ? 1 : card_count;; ++card) {
    for (int i = 0; i < 4; ++i) {
      const double value = (i == 0 || i == 3) ? check_fold : bet_call;
      const int length = with_probabilities
                             ? std::snprintf(line, sizeof line, "%d%s%g\n", card, kTexts[i], value)
                             : std::snprintf(line, sizeof line, "%d%s\n", card, kTexts[i]);
      file.append(line, static_cast<std::size_t>(length));
    }
    if (card == card_count) {
      break;
    }
    check_fold -= step;
    bet_call += step;
    if (check_fold < 0) {
      check_fold = 0;
    }
    if (bet_call > 1.0) {
      bet_call = 1.0;
    }
  }
  file.pop_back();  // the file's last line has no newline
  return file;
}

}  // namespace strategy_batch::testing
