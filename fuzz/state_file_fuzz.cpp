// libFuzzer target for the window state file's text. For arbitrary bytes:
// - whatever parse accepts reads back from its rendering as the same cache, and renders to
//   the same text again;
// - a cache with the bytes as its one label (UTF-8 or not) renders to a text that parse
//   accepts, with one record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "window_state/state_file.h"

namespace {

using vornake::window_state::parse;
using vornake::window_state::Record;
using vornake::window_state::render;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto cache = parse(bytes)) {
    const std::string text = render(*cache);
    const auto again = parse(text);
    check(again && *again == *cache && render(*again) == text);
  }

  const auto labelled = parse(render({{std::string(bytes), Record{}}}));
  check(labelled && labelled->size() == 1);
  return 0;
}
