// The script the shell injects into every document of its main window, at document start and
// in the main frame only: the page bridge's message channel, transport and core, the window's
// drag regions and print. Its parts are integration/bridge/*.js, filled in with the names of
// integration/bridge/names.cmake and embedded at build time.
#pragma once

#include <string>
#include <string_view>

namespace vornake::integration {

// The parts one after another, in the order they must run, each in a function scope of its
// own, with `bridge_key` in the transport's part where it keeps the run's key. One source
// rather than one a part: the web view evaluates each injected script on its own, before the
// page's parser goes on to find what the page loads, and one evaluation holds the page up less
// than nine. The key goes into a JavaScript string as it is: a Z85 key needs no escaping there.
std::string injected_script(std::string_view bridge_key);

}  // namespace vornake::integration
