// Short texts in machine words, in memory order on every machine.
#include "text/text_chunk.hpp"

#include <gtest/gtest.h>

#include <string>

namespace strategy_batch {
namespace {

// Texts are words in memory order; a big-endian machine reverses them.
// Tested everywhere, like the code of any other machine.
TEST(TextWords, ReverseBytesOfAWord) {
  EXPECT_EQ(reverse_bytes(0x0102030405060708U), 0x0807060504030201U);
  EXPECT_EQ(reverse_bytes(0xFF000000000000A5U), 0xA5000000000000FFU);
  char bytes[8];
  store_text_word(bytes, text_word_from_memory("12345678"));
  EXPECT_EQ(std::string(bytes, 8), "12345678");
}

}  // namespace
}  // namespace strategy_batch
