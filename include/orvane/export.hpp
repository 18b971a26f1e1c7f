#pragma once

// Marks the classes and functions that liborvane exports. The library is built with hidden
// symbols by default, so everything not marked stays internal and may change between versions
// without breaking programs linked against the shared library.
#if defined(__GNUC__) || defined(__clang__)
#define ORVANE_EXPORT __attribute__((visibility("default")))
#else
#define ORVANE_EXPORT
#endif
