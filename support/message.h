// Messages are written from templates whose "{}" placeholders are filled in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vornake::support {

// `pattern` with each "{}" replaced by the next of `values`. Placeholders without a value
// are kept as they are; values without a placeholder are dropped.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace vornake::support
