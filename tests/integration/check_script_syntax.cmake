# Syntax-checks each script given after `--` with Node.js:
# cmake -DNODE=path-to-node -P check_script_syntax.cmake -- script...
if(NOT NODE)
  message(FATAL_ERROR
          "Node.js was not found when the build was configured; it syntax-checks the injected "
          "scripts. Install it (Debian: apt-get install nodejs) and configure again.")
endif()

set(checked 0)
set(failed "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  set(argument "${CMAKE_ARGV${index}}")
  if(NOT after_separator)
    if(argument STREQUAL "--")
      set(after_separator TRUE)
    endif()
    continue()
  endif()
  execute_process(COMMAND "${NODE}" --check "${argument}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  math(EXPR checked "${checked} + 1")
  if(NOT status EQUAL 0)
    string(APPEND failed "${argument}:\n${output}\n")
  endif()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "No scripts were given after --")
endif()
if(failed)
  message(FATAL_ERROR "Scripts that do not parse:\n${failed}")
endif()
message(STATUS "${checked} scripts parse")
