#include "support/os_error.h"

#include <system_error>

namespace vornake::support {

std::string os_error_text(int error_number) {
  // The generic category describes errno values as strerror does, without its thread-safety
  // caveats or the two incompatible strerror_r variants.
  return std::generic_category().message(error_number) + " (os error " +
         std::to_string(error_number) + ")";
}

}  // namespace vornake::support
