// Card labels counted up in place, across every carry into a new digit.
#include "text/card_label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "chunk_text.hpp"

namespace strategy_batch {
namespace {

using testing::chunk_text;

TEST(CardLabel, IncrementCarriesIntoNewDigits) {
  CardLabel label = card_label(1);
  for (std::int32_t card = 1; card < 1000001; ++card) {
    ASSERT_EQ(chunk_text(label.text), std::to_string(card));
    increment_label(label);
  }
}

// Labels of every length from 1 to 10 digits, counted up across a carry
// into a new digit, from a ninth digit on in the second word, and from
// starts away from all nines; all sixteen bytes are the text, then zeros.
TEST(CardLabel, IncrementsLabelsOfEveryLength) {
  const std::int32_t starts[] = {1,         95,         990,        9990,      99990,
                                 999990,    9999990,    99999990,   123456789, 199999999,
                                 999999990, 1234567890, 1999999990, 2147483000};
  for (const std::int32_t start : starts) {
    CardLabel label = card_label(start);
    // Up to the largest label, which a card count of INT32_MAX reaches.
    const std::int32_t end = start + std::min<std::int32_t>(1000, INT32_MAX - start);
    for (std::int32_t card = start; card < end; ++card) {
      increment_label(label);
      char bytes[kChunkCapacity];
      store_chunk(bytes, label.text);
      const std::string expected = std::to_string(card + 1);
      ASSERT_EQ(std::string(bytes, sizeof bytes),
                expected + std::string(kChunkCapacity - expected.size(), '\0'))
          << "after " << card;
    }
  }
}

}  // namespace
}  // namespace strategy_batch
