# The parts of the script injected into every document of the main window, in the order they
# run. Each is configured with the names from names.cmake (the key placeholder stays for the
# shell to fill at run time), then embedded into a generated header that injected_scripts.cpp
# includes and joins into one script.
# Included from integration/CMakeLists.txt once vornake_integration exists.
set(vornake_injected_script_names
  1-message-channel.js
  2-bridge-object.js
  3-transport.js
  4-metadata.js
  5-core.js
  6-path.js
  7-event-internals.js
  8-drag-regions.js
  9-print.js
)

set(vornake_configured_scripts)
foreach(name IN LISTS vornake_injected_script_names)
  set(configured "${vornake_integration_generated}/bridge/${name}")
  configure_file("${CMAKE_CURRENT_LIST_DIR}/${name}" "${configured}" @ONLY)
  list(APPEND vornake_configured_scripts "${configured}")
endforeach()

include("${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake")
vornake_embed_text(
  TARGET vornake_integration
  HEADER "${vornake_integration_generated}/integration/injected_script_sources.h"
  NAMESPACE vornake::integration::generated
  NAME injected_script_sources
  FILES ${vornake_configured_scripts})
# Where the tests find the configured scripts, in order.
set_target_properties(vornake_integration PROPERTIES
  VORNAKE_INJECTED_SCRIPTS "${vornake_configured_scripts}")
