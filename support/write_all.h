// Writing a whole text to a file descriptor, however the system splits or interrupts it.
#pragma once

#include <string_view>

namespace vornake::support {

// Writes all of `text` to `descriptor`, retrying short and interrupted writes: 0, or the
// error number of the failure that stopped it (EIO when a write takes nothing and reports
// nothing, so that such a descriptor cannot hold the caller forever).
int write_all(int descriptor, std::string_view text);

}  // namespace vornake::support
