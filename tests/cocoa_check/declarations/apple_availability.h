// Apple marks each deprecated API with the macOS version that deprecated it, and clang warns on
// a use of it only when the build's oldest supported macOS (its deployment target) is at or
// past that version. The declarations here do the same, against VORNAKE_MACOS_MINIMUM (the
// bundle's minimum as MMmmpp, 120000 for 12.0), so that the check fails where a build against
// Apple's own headers with -Werror would.
#pragma once

#ifndef VORNAKE_MACOS_MINIMUM
#error "the compile check names the bundle's minimum macOS as VORNAKE_MACOS_MINIMUM"
#endif

#if VORNAKE_MACOS_MINIMUM >= 101400
#define VORNAKE_DEPRECATED_MACOS_10_14(message) __attribute__((deprecated(message)))
#else
#define VORNAKE_DEPRECATED_MACOS_10_14(message)
#endif

#if VORNAKE_MACOS_MINIMUM >= 110000
#define VORNAKE_DEPRECATED_MACOS_11_0(message) __attribute__((deprecated(message)))
#else
#define VORNAKE_DEPRECATED_MACOS_11_0(message)
#endif
