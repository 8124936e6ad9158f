// A short piece of text (a card label or a probability) held in two 64-bit
// words, so that the block builders can keep it in registers, change a digit
// with one addition and copy it into a block with two word stores.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace strategy_batch {

// Byte i of the text is bits 8i to 8i+7 of `low` for i < 8, of `high` for
// 8 <= i < 16. Bytes from `length` on are zero.
struct TextChunk {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::size_t length = 0;
};

inline constexpr std::size_t kChunkCapacity = 16;

inline constexpr std::uint64_t reverse_bytes(std::uint64_t word) {
  std::uint64_t reversed = 0;
  for (int i = 0; i < 8; ++i) {
    reversed = (reversed << 8) | (word & 0xFF);
    word >>= 8;
  }
  return reversed;
}

// A word of text in memory order: the first character at the lowest address.
inline std::uint64_t text_word_from_memory(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = reverse_bytes(word);
  }
  return word;
}

inline void store_text_word(char* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) {
    word = reverse_bytes(word);
  }
  std::memcpy(out, &word, sizeof word);
}

// `length` must be at most kChunkCapacity.
inline TextChunk chunk_from_text(const char* text, std::size_t length) {
  char padded[kChunkCapacity] = {};
  std::memcpy(padded, text, length);
  return {text_word_from_memory(padded), text_word_from_memory(padded + 8), length};
}

// Writes all 16 bytes of the chunk; the caller advances by its length.
inline void store_chunk(char* out, const TextChunk& chunk) {
  store_text_word(out, chunk.low);
  store_text_word(out + 8, chunk.high);
}

// A text of up to 16 characters as two words that overlap where they are
// stored: `head` at the start, then `tail` at `tail_offset` (at most 8)
// over the head's bytes from there on. A probability of a kept decade holds
// that decade's "0." and zeros ("0.", "0.0" up to "0.000") in its head, and
// only its digits and newline change, in the tail. Any other text is a
// plain chunk: its low word as the head, its high word as the tail at 8.
struct SplitText {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::size_t tail_offset = 8;
  std::size_t length = 0;
};

inline SplitText split_text(const TextChunk& chunk) {
  return {chunk.low, chunk.high, 8, chunk.length};
}

// Writes 8 + tail_offset bytes; the caller advances by the length.
inline void store_split_text(char* out, const SplitText& text) {
  store_text_word(out, text.head);
  store_text_word(out + text.tail_offset, text.tail);
}

}  // namespace strategy_batch
