// Every way the writers come to the text of a value: spelled afresh, and
// kept from a text of the same or a neighbouring decade that then takes
// the value, as a probability moving from card to card does; and the check
// of a text against snprintf.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chunk_text.hpp"
#include "printf_oracle.hpp"
#include "text/probability_text.hpp"

namespace strategy_batch::testing {

// Whether `text`, with the newline that ends its lines, is what %g writes
// of `value`; the message says what differs.
inline ::testing::AssertionResult spells_as_printf(const std::string& text, double value) {
  const std::string expected = printf_g(value);
  if (text == expected + "\n") {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << printf_hex(value) << ": wrote \"" << text << "\", %g gives \"" << expected << "\"";
}

struct WriterSpelling {
  // How the writers came to the text.
  const char* route;
  // The text with the newline that ends its lines.
  std::string text;
};

// The text a kept text of `digits` in decade `exponent` gives `value`.
inline std::string kept_text(std::uint32_t digits, int exponent, double value) {
  KeptText kept = text_of_digits(digits, exponent);
  update_text(kept, value);
  return chunk_text(kept.text);
}

// The texts of `value`: spelled afresh; kept from the digits one unit below
// and above its own in its decade (nearly its digits, found with doubles,
// so that the test does not lean on the rounding it checks); and kept from
// the top of the decade below and the bottom of the decade above. A value
// outside [1e-4, 1) meets kept texts of the first and last decades, which
// must send it to be spelled afresh.
inline std::vector<WriterSpelling> writer_spellings(double value) {
  std::vector<WriterSpelling> spellings = {{"afresh", chunk_text(spell_afresh(value).text)}};
  if (!(value >= 1e-4 && value < 1.0)) {
    spellings.push_back({"kept in the decade of 0.1", kept_text(123456, -1, value)});
    spellings.push_back({"kept in the decade of 0.0001", kept_text(654321, -4, value)});
    return spellings;
  }
  const int decade = decimal_exponent(value);
  double scaled = value;
  for (int i = decade; i < 5; ++i) {
    scaled *= 10;
  }
  const auto digits = static_cast<std::uint32_t>(scaled);
  if (digits > 100000) {
    spellings.push_back({"kept from the digits below", kept_text(digits - 1, decade, value)});
  }
  if (digits < 999999) {
    spellings.push_back({"kept from the digits above", kept_text(digits + 1, decade, value)});
  }
  if (decade > -4) {
    spellings.push_back({"kept from the decade below", kept_text(999999, decade - 1, value)});
  }
  if (decade < -1) {
    spellings.push_back({"kept from the decade above", kept_text(100000, decade + 1, value)});
  }
  return spellings;
}

// How often the fast route decided a value of the decades it serves, and
// how often it declined it, in the checks since the count was reset: a
// sweep shows that it took both routes.
struct RouteCount {
  long fast = 0;
  long declined = 0;
};
inline RouteCount route_count;

// Empty when the fast route declines `value` in its own decade or gives
// the digits of the exact route there, else what differs; counted.
inline std::string fast_route_error(double value) {
  if (!(value >= 1e-3 && value < 1.0)) {
    return "";
  }
  const int decade = decimal_exponent(value);
  std::uint64_t scale = 1000000;
  for (int i = decade; i < -1; ++i) {
    scale *= 10;
  }
  const std::uint32_t fast = round_in_decade_fast(static_cast<double>(scale), value);
  if (fast == kDeclined) {
    ++route_count.declined;
    return "";
  }
  ++route_count.fast;
  const std::uint32_t exact = round_in_decade(scale, value);
  if (fast == exact) {
    return "";
  }
  return "fast route: " + printf_hex(value) + " gives " + std::to_string(fast) +
         ", the exact route " + std::to_string(exact) + "\n";
}

// Empty when every way the writers spell `value` gives what snprintf
// gives, and the fast route agrees with the exact one, else one line for
// each route that differs.
inline std::string writer_spelling_errors(double value) {
  std::string errors = fast_route_error(value);
  for (const WriterSpelling& spelling : writer_spellings(value)) {
    const ::testing::AssertionResult result = spells_as_printf(spelling.text, value);
    if (!result) {
      errors += std::string(spelling.route) + ": " + result.message() + "\n";
    }
  }
  return errors;
}

}  // namespace strategy_batch::testing
