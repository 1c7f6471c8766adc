#include "support/message.h"

namespace vornake::support {

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string result;
  result.reserve(pattern.size());
  const auto* value = values.begin();
  while (true) {
    const std::size_t placeholder = pattern.find("{}");
    if (placeholder == std::string_view::npos || value == values.end()) break;
    result.append(pattern.substr(0, placeholder));
    result.append(*value++);
    pattern.remove_prefix(placeholder + 2);
  }
  result.append(pattern);
  return result;
}

}  // namespace vornake::support
