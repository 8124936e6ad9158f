// Every way the writers come to the text of a value: spelled afresh, and
// kept from a spelling of the same or a neighbouring decade that then takes
// the value, as a probability moving from card to card does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chunk_text.hpp"
#include "kept_spelling.hpp"

namespace strategy_batch::testing {

struct WriterSpelling {
  const char* path;
  // The text with the newline that ends its lines.
  std::string text;
};

// The decade exponent of a value in [1e-4, 1), by exact comparisons: each
// of the doubles 0.1, 0.01 and 0.001 lies just above the power it stands for.
inline int decade_of(double value) {
  int exponent = -1;
  for (const double power : {0.1, 0.01, 0.001}) {
    if (value >= power) {
      break;
    }
    --exponent;
  }
  return exponent;
}

// The text a kept spelling of `digits` in decade `exponent` gives `value`.
inline std::string kept_text(std::uint32_t digits, int exponent, double value) {
  KeptSpelling kept = kept_digits({digits, exponent});
  spell_kept(kept, value);
  return chunk_text(kept.text);
}

// The texts of `value`: from spelling_of; kept from the digits one unit
// below and above its own in its decade (nearly its digits, found with
// doubles, so that the test does not lean on the rounding it checks); and
// kept from the top of the decade below and the bottom of the decade above.
// A value outside [1e-4, 1) meets kept spellings of the first and last
// decades, which must send it out of line.
inline std::vector<WriterSpelling> writer_spellings(double value) {
  std::vector<WriterSpelling> spellings = {{"fresh", chunk_text(spelling_of(value).text)}};
  if (!(value >= 1e-4 && value < 1.0)) {
    spellings.push_back({"kept in the decade of 0.1", kept_text(123456, -1, value)});
    spellings.push_back({"kept in the decade of 0.0001", kept_text(654321, -4, value)});
    return spellings;
  }
  const int decade = decade_of(value);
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

}  // namespace strategy_batch::testing
