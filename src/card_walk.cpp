#include "card_walk.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace strategy_batch {
namespace {

// AddressSanitizer puts a red zone after a global only when the global is
// aligned to a few words (GCC 12 up to 64 bytes, Clang 14 up to 32). Under
// it the buffer gives up its page, so that a block built past the room is
// reported; only the speed of the writes depends on the page.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRATEGY_BATCH_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(STRATEGY_BATCH_ADDRESS_SANITIZER)
constexpr std::size_t kBufferAlignment = 32;
#else
constexpr std::size_t kBufferAlignment = 4096;
#endif

}  // namespace

// In static storage, it starts at a page, but under AddressSanitizer.
alignas(kBufferAlignment) char batch_buffer[kBufferCapacity + kBlockRoom];

char* hand_full_piece(std::ostream& out, const char* end) {
  out.write(kBufferStart, static_cast<std::streamsize>(kBufferCapacity));
  const auto carried = static_cast<std::size_t>(end - kBufferFull);
  std::memcpy(kBufferStart, kBufferFull, carried);
  return kBufferStart + carried;
}

void report_block_breach(std::int32_t card, const char* start, const char* end) {
  const auto number = [](auto value) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  std::string line = "strategy_batch: internal: the block of card " + number(card);
  if (start >= kBufferFull) {
    line += " starts " + number(start - kBufferFull) + " bytes past the capacity (" +
            number(kBufferCapacity) + ")";
  } else {
    line += " is " + number(end - start) + " bytes, past kMaxBlockLength (" +
            number(kMaxBlockLength) + ")";
  }
  line += "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  // EX_SOFTWARE: an internal error. Nothing else runs, since the buffer
  // may already be overrun.
  std::_Exit(70);
}

}  // namespace strategy_batch
