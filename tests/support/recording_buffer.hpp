// A stream buffer that takes every byte and records the size of each piece
// it was handed and the text they make.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace strategy_batch::testing {

class RecordingBuffer : public std::streambuf {
 public:
  std::vector<std::streamsize> pieces;
  std::string text;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    pieces.push_back(count);
    text.append(data, static_cast<std::size_t>(count));
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char byte = traits_type::to_char_type(c);
      xsputn(&byte, 1);
    }
    return traits_type::not_eof(c);
  }
};

}  // namespace strategy_batch::testing
