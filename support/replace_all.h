// Replacing every occurrence of a text in a string.
#pragma once

#include <string>
#include <string_view>

namespace vornake::support {

// Replaces each occurrence of `from` (not empty) in `text` with `to`, left to right; the
// search goes on after each replacement, so a `to` that contains `from` is not replaced again.
void replace_all(std::string& text, std::string_view from, std::string_view to);

}  // namespace vornake::support
