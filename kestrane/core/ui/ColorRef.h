#pragma once
#include <cstdint>

namespace kestrane {

// A colour as the client stores it: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;
// No colour: the surrounding colour shows through.
inline constexpr ColorRef kNoColor = 0xFFFFFFFF;

constexpr ColorRef rgb(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

}  // namespace kestrane
