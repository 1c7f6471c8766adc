# The hardening Debian builds its packages with (dpkg-buildflags, hardening=+all), on every
# target of the project, each flag only where this compiler and linker take it (Apple's linker,
# say, has no -z relro or -z now). Position-independent executables are the compiler's default
# on Debian, as dpkg-buildflags assumes too.
#
# _FORTIFY_SOURCE is left out of the sanitizer builds (VORNAKE_SANITIZE, VORNAKE_TSAN and the
# fuzz build's ASan): the fortified copies of memcpy and the like are not the functions the
# sanitizers intercept, so they would check less. It needs optimisation, so it is given to the
# optimised configurations only; glibc warns and ignores it without.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "VORNAKE_CXX_HAS${flag}" result)
  check_cxx_compiler_flag(${flag} ${result})
  if(${result})
    add_compile_options(${flag})
  endif()
endforeach()

foreach(flag -z,relro -z,now)
  string(MAKE_C_IDENTIFIER "VORNAKE_LINKER_HAS${flag}" result)
  check_linker_flag(CXX "LINKER:${flag}" ${result})
  if(${result})
    add_link_options("LINKER:${flag}")
  endif()
endforeach()

if(NOT VORNAKE_SANITIZE AND NOT VORNAKE_TSAN AND NOT VORNAKE_FUZZ)
  # Undefined first: some compilers define it themselves, and a second definition would warn.
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
endif()
