// A stream buffer that takes every byte and records what it was given: how
// many bytes, the largest single write and, when asked, the text itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <streambuf>
#include <string>

namespace strategy_batch::testing {

class RecordingBuffer : public std::streambuf {
 public:
  explicit RecordingBuffer(bool keep_text) : keep_text_(keep_text) {}

  std::uint64_t bytes = 0;
  std::streamsize largest_write = 0;
  // Empty unless the buffer keeps the text.
  std::string text;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    bytes += static_cast<std::uint64_t>(count);
    largest_write = std::max(largest_write, count);
    if (keep_text_) {
      text.append(data, static_cast<std::size_t>(count));
    }
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      xsputn(&byte, 1);
    }
    return traits_type::not_eof(c);
  }

 private:
  bool keep_text_;
};

}  // namespace strategy_batch::testing
