// The script the shell injects into every document of its main window, at document start and
// in the main frame only: the page bridge's message channel, transport and core, the window's
// drag regions and print. Its parts are integration/bridge/*.js, filled in with the names of
// integration/bridge/names.cmake and embedded at build time.
#pragma once

#include <string>
#include <string_view>

namespace vornake::integration {

// The parts one after another, in the order they must run, after one "use strict" directive
// that holds for them all; each part is a block, so what it declares stays in it. One source
// rather than one a part: the web view evaluates each injected script on its own, before the
// page's parser goes on to find what the page loads, and one evaluation holds the page up less
// than nine. Blocks rather than functions called at once: the engine parses a function's body
// when it first runs it, after skimming it with the rest of the script, so a part in a function
// of its own is read twice. Without strict mode a function declared in a block would also
// become a property of the page's window. `bridge_key` goes into the transport's part where it
// keeps the run's key, into a JavaScript string as it is: a Z85 key needs no escaping there.
std::string injected_script(std::string_view bridge_key);

// The script's first statement.
inline constexpr std::string_view strict_directive = R"("use strict";)";

}  // namespace vornake::integration
