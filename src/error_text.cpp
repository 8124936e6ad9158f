#include "error_text.hpp"

#include <cstring>

namespace strategy_batch {

std::string error_text(int error) {
#if defined(_MSC_VER)
  // MSVC deprecates std::strerror (C4996) in favour of its bounds-checked
  // strerror_s, which gives the same text.
  char text[256];
  return strerror_s(text, sizeof text, error) == 0 ? text : "Unknown error";
#else
  // The tool runs on one thread, so the shared buffer of strerror is safe.
  return std::strerror(error);
#endif
}

}  // namespace strategy_batch
