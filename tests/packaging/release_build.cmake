# Builds the shell alone in a release configuration, for the release package's tests:
# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DGENERATOR=... -DPRELOAD=... -P release_build.cmake
# PRELOAD is the initial cache that carries the test build's configuration over without its
# sanitizers. The build is incremental: a second run rebuilds only what changed.
foreach(name SOURCE_DIR BUILD_DIR GENERATOR PRELOAD)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "release_build.cmake needs -D${name}=...")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${GENERATOR}"
                        -C "${PRELOAD}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target vornake
                COMMAND_ERROR_IS_FATAL ANY)
