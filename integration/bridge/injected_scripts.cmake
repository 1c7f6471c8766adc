# The scripts injected into every document of the main window, in the order they run. Each is
# configured with the names from names.cmake (the key placeholder stays for the shell to fill
# at run time), then embedded into a generated header that injected_scripts.cpp includes.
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

set(vornake_script_sources_header
    "${vornake_integration_generated}/integration/injected_script_sources.h")
add_custom_command(
  OUTPUT "${vornake_script_sources_header}"
  COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${vornake_script_sources_header}"
          -P "${CMAKE_CURRENT_LIST_DIR}/embed_scripts.cmake" -- ${vornake_configured_scripts}
  DEPENDS ${vornake_configured_scripts} "${CMAKE_CURRENT_LIST_DIR}/embed_scripts.cmake"
  COMMENT "Embedding the injected scripts"
  VERBATIM)

target_sources(vornake_integration PRIVATE "${vornake_script_sources_header}")
# Where the tests find the configured scripts, in order.
set_target_properties(vornake_integration PROPERTIES
  VORNAKE_INJECTED_SCRIPTS "${vornake_configured_scripts}")
