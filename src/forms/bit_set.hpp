#pragma once

#include <cstdint>

namespace orvane::general {

// True when mask and bit share a set bit: the test by which a form's masks choose its fields
// (a mask of -1 chooses every field).
inline bool BitSet(std::int16_t mask, std::int16_t bit) { return (mask & bit) != 0; }

}  // namespace orvane::general
