#include "src/lib/os_error.h"

#include <cstring>

namespace vornake {

namespace {

// glibc's strerror_r returns the text (which may not be in the buffer); the POSIX one,
// as on macOS, fills the buffer and returns a status.
[[maybe_unused]] const char* error_text(const char* returned_text, const char* /*buffer*/) {
  return returned_text;
}
[[maybe_unused]] const char* error_text(int /*status*/, const char* buffer) { return buffer; }

}  // namespace

std::string os_error_text(int error_number) {
  char buffer[256] = {};
  const char* text = error_text(::strerror_r(error_number, buffer, sizeof buffer), buffer);
  return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace vornake
