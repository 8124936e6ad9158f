// The card walk with the longest blocks there can be: each kMaxBlockLength
// bytes, with the stores past its end that a block builder makes. The walk
// checks its room once a stretch of cards; every block must still start
// before the capacity, as it would with a check before each, so that the
// stream gets the same pieces and no block is built past the room (which
// AddressSanitizer sees in the debug build).
#include "card_walk.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "chunk_text.hpp"
#include "recording_buffer.hpp"

namespace strategy_batch {
namespace {

using testing::chunk_text;
using testing::RecordingBuffer;

// The text of block `index` (0 for the first card): kMaxBlockLength bytes
// that tell it from its neighbours.
std::string block_text(std::size_t index) {
  std::string text = std::to_string(index) + ":";
  text.resize(kMaxBlockLength, static_cast<char>('a' + index % 26));
  return text;
}

// A block builder of the longest blocks, which notes where each starts.
struct LongestBlocks {
  std::vector<const char*>* starts;
  std::vector<std::string>* labels;

  char* operator()(char* at, const TextChunk& label, bool /*last*/) const {
    const std::string text = block_text(starts->size());
    starts->push_back(at);
    labels->push_back(chunk_text(label));
    std::memcpy(at, text.data(), text.size());
    // What a builder may store past its block's end.
    std::memset(at + text.size(), '#', kCopySlack);
    return at + text.size();
  }
};

// The pieces that a check before every block hands the stream, for
// `blocks` blocks of the longest length: a full piece whenever a block
// would start at or past the capacity, then the rest.
std::vector<std::streamsize> pieces_checked_each_block(std::size_t blocks) {
  std::vector<std::streamsize> pieces;
  std::size_t end = 0;
  for (std::size_t i = 0; i < blocks; ++i) {
    if (end >= kBufferCapacity) {
      pieces.push_back(static_cast<std::streamsize>(kBufferCapacity));
      end -= kBufferCapacity;
    }
    end += kMaxBlockLength;
  }
  pieces.push_back(static_cast<std::streamsize>(end));
  return pieces;
}

// Card counts of one piece, of a piece and a block, and of several pieces,
// whose blocks cross the capacity at every offset that a longest block can.
TEST(CardWalk, LongestBlocksStartBeforeTheCapacityAndMakeTheSamePieces) {
  const auto per_piece = static_cast<std::int32_t>(kBufferCapacity / kMaxBlockLength);
  for (const std::int32_t card_count :
       {1, 2, per_piece, per_piece + 1, per_piece + 2, per_piece * 9 + 5, per_piece * 200 + 7}) {
    SCOPED_TRACE("N = " + std::to_string(card_count));
    std::vector<const char*> starts;
    std::vector<std::string> labels;
    RecordingBuffer buffer;
    std::ostream out(&buffer);
    write_blocks(out, card_count, LongestBlocks{&starts, &labels});
    const auto blocks = static_cast<std::size_t>(card_count);
    ASSERT_EQ(starts.size(), blocks);
    std::size_t late = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
      if (starts[i] >= kBufferFull && ++late <= 3) {
        ADD_FAILURE() << "block " << i + 1 << " starts " << starts[i] - kBufferFull
                      << " bytes past the capacity";
      }
    }
    EXPECT_EQ(late, 0U);
    EXPECT_EQ(labels.front(), card_count >= 2 ? "1" : std::to_string(card_count));
    EXPECT_EQ(labels.back(), std::to_string(card_count));
    if (card_count >= 2) {
      EXPECT_EQ(labels[blocks - 2], std::to_string(card_count - 1));
    }
    EXPECT_EQ(buffer.pieces, pieces_checked_each_block(blocks));
    std::string expected;
    for (std::size_t i = 0; i < blocks; ++i) {
      expected += block_text(i);
    }
    // The text is compared piece by piece, to say where it first differs.
    std::size_t offset = 0;
    for (std::size_t piece = 0; piece < buffer.pieces.size(); ++piece) {
      const auto length = static_cast<std::size_t>(buffer.pieces[piece]);
      ASSERT_EQ(buffer.text.compare(offset, length, expected, offset, length), 0)
          << "piece " << piece + 1 << " of " << buffer.pieces.size() << " differs";
      offset += length;
    }
    EXPECT_EQ(buffer.text.size(), expected.size());
  }
}

// A block builder that makes each block `excess` bytes longer than the
// bound allows.
struct OverlongBlocks {
  std::size_t excess;

  char* operator()(char* at, const TextChunk& /*label*/, bool /*last*/) const {
    const std::size_t length = kMaxBlockLength + excess;
    std::memset(at, 'x', length);
    return at + length;
  }
};

// Built with STRATEGY_BATCH_BLOCK_CHECKS (the debug preset) alone: a block
// past the bound ends the walk on the first card, with one line, before
// any later block could build past the buffer.
TEST(BlockChecks, ABlockPastTheBoundEndsTheProcessWithOneLine) {
  for (const std::size_t excess : {std::size_t{1}, std::size_t{8}, std::size_t{16}}) {
    const std::string line = "strategy_batch: internal: the block of card 1 is " +
                             std::to_string(kMaxBlockLength + excess) +
                             " bytes, past kMaxBlockLength \\(" + std::to_string(kMaxBlockLength) +
                             "\\)\n";
    EXPECT_EXIT(
        {
          RecordingBuffer buffer;
          std::ostream out(&buffer);
          write_blocks(out, 5, OverlongBlocks{excess});
        },
        ::testing::ExitedWithCode(70), "^" + line + "$");
  }
}

}  // namespace
}  // namespace strategy_batch
