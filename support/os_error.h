// How an operating system error reads in messages.
#pragma once

#include <string>

namespace vornake::support {

// The system's description of `error_number` followed by " (os error N)".
std::string os_error_text(int error_number);

}  // namespace vornake::support
