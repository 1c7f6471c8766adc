# Compiler and library checks for the libFuzzer build (VORNAKE_FUZZ). Every target is built
# with coverage instrumentation and ASan + UBSan; fuzz targets link the libFuzzer runtime
# with ${VORNAKE_FUZZER_LINK_OPTIONS}.
include(CheckCXXSourceCompiles)

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR
    "VORNAKE_FUZZ=ON needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}. Configure a "
    "separate build directory with CXX=clang++ (see fuzz/README.md).")
endif()

# libstdc++ 12 hides std::expected from clang up to at least 16 (it checks __cpp_concepts);
# libc++ 16 provides it to clang 16, so fall back to libc++ when the default library lacks it.
# The probe copies a non-trivial value: clang 14 compiles libc++'s std::expected<int, int>
# but not that.
set(vornake_expected_probe "#include <expected>
#include <string>
std::expected<std::string, int> make(bool ok) {
  if (!ok) return std::unexpected(1);
  return std::string(1, 'x');
}
int main() {
  auto value = make(true);
  auto copy = value;
  copy = make(false);
  return value->size() == 1 && !copy ? 0 : 1;
}")
set(vornake_stdlib_options "")
check_cxx_source_compiles("${vornake_expected_probe}" VORNAKE_STDLIB_HAS_EXPECTED)
if(NOT VORNAKE_STDLIB_HAS_EXPECTED)
  set(vornake_stdlib_options -stdlib=libc++)
  set(CMAKE_REQUIRED_FLAGS ${vornake_stdlib_options})
  set(CMAKE_REQUIRED_LINK_OPTIONS ${vornake_stdlib_options})
  check_cxx_source_compiles("${vornake_expected_probe}" VORNAKE_LIBCXX_HAS_EXPECTED)
  if(NOT VORNAKE_LIBCXX_HAS_EXPECTED)
    message(FATAL_ERROR
      "VORNAKE_FUZZ=ON: neither the default C++ library nor libc++ gives this clang "
      "std::expected. On Debian 12 install clang-16 libc++-16-dev libc++abi-16-dev "
      "libclang-rt-16-dev and configure with CXX=clang++-16.")
  endif()
  add_compile_options(${vornake_stdlib_options})
  add_link_options(${vornake_stdlib_options})
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Some distributions (Debian among them) build the libFuzzer runtime against libstdc++; with
# libc++ the driver does not link libstdc++ then, so name it explicitly when needed.
set(vornake_fuzzer_probe "#include <cstddef>
#include <cstdint>
extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }")
set(CMAKE_REQUIRED_FLAGS ${vornake_stdlib_options})
set(CMAKE_REQUIRED_LINK_OPTIONS ${vornake_stdlib_options} -fsanitize=fuzzer)
check_cxx_source_compiles("${vornake_fuzzer_probe}" VORNAKE_FUZZER_LINKS)
if(VORNAKE_FUZZER_LINKS)
  set(VORNAKE_FUZZER_LINK_OPTIONS -fsanitize=fuzzer)
else()
  set(CMAKE_REQUIRED_LINK_OPTIONS ${vornake_stdlib_options} -fsanitize=fuzzer -l:libstdc++.so.6)
  check_cxx_source_compiles("${vornake_fuzzer_probe}" VORNAKE_FUZZER_LINKS_WITH_LIBSTDCXX)
  if(NOT VORNAKE_FUZZER_LINKS_WITH_LIBSTDCXX)
    message(FATAL_ERROR "VORNAKE_FUZZ=ON: cannot link a libFuzzer target; is the clang runtime "
                        "(libclang-rt-NN-dev) installed?")
  endif()
  set(VORNAKE_FUZZER_LINK_OPTIONS -fsanitize=fuzzer -l:libstdc++.so.6)
endif()
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
