// A text chunk as a string, for comparing it with what snprintf writes.
#pragma once

#include <string>

#include "text/text_chunk.hpp"

namespace strategy_batch::testing {

inline std::string chunk_text(const TextChunk& chunk) {
  char bytes[kChunkCapacity];
  store_chunk(bytes, chunk);
  return {bytes, chunk.length};
}

inline std::string chunk_text(const SplitText& text) {
  char bytes[2 * kChunkCapacity];
  store_split_text(bytes, text);
  return {bytes, text.length};
}

}  // namespace strategy_batch::testing
