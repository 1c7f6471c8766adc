// A failure of the window shell, with a text for people.
#pragma once

#include <string>

namespace vornake::platform {

struct Error {
  std::string text;
};

}  // namespace vornake::platform
