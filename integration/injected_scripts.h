// The scripts the shell injects into every document of its main window, at document start and
// in the main frame only: the page bridge's message channel, transport and core, the window's
// drag regions and print. Their sources are integration/bridge/*.js, filled in with the names
// of integration/bridge/names.cmake and embedded at build time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornake::integration {

// The scripts in the order they must run, with `bridge_key` in the transport script where it
// keeps the run's key. The key goes into a JavaScript string as it is: a Z85 key needs no
// escaping there.
std::vector<std::string> injected_scripts(std::string_view bridge_key);

}  // namespace vornake::integration
