// Settings that size the long checks, read from the environment.
#pragma once

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace strategy_batch::testing {

// `text` as a whole positive decimal number, with nothing before or after.
inline std::optional<long> parse_whole_number(const char* text) {
  long value = 0;
  const char* const end = text + std::strlen(text);
  const std::from_chars_result result = std::from_chars(text, end, value);
  if (result.ec != std::errc() || result.ptr != end || value <= 0) {
    return std::nullopt;
  }
  return value;
}

// The whole positive number in the environment variable `name`, or
// `fallback` when it is not set. Anything else ("1e9", "10k", "-3", "")
// throws, which fails the test: a setting read as something other than what
// was written would make the check smaller without a word.
inline long whole_number_setting(const char* name, long fallback) {
  const char* const text = std::getenv(name);
  if (text == nullptr) {
    return fallback;
  }
  const std::optional<long> value = parse_whole_number(text);
  if (!value) {
    throw std::invalid_argument(std::string(name) + " must be a whole positive number, not \"" +
                                text + "\"");
  }
  return *value;
}

}  // namespace strategy_batch::testing
