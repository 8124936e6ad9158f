// The C library's text for an error number, as the error lines show it.
#pragma once

#include <string>

namespace strategy_batch {

// "No space left on device" for ENOSPC: the C library's own wording, which
// differs from one system to another.
std::string error_text(int error);

}  // namespace strategy_batch
