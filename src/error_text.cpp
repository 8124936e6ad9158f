#include "error_text.hpp"

#include <cstring>

namespace strategy_batch {

// The tool runs on one thread, so the shared buffer of strerror is safe.
std::string error_text(int error) { return std::strerror(error); }

}  // namespace strategy_batch
