#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrane::skin {

// A colour with alpha as the skin keeps it: 255 is opaque, 0 invisible.
struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  friend bool operator==(const Colour&, const Colour&) = default;

  static constexpr Colour none() { return Colour{0, 0, 0, 0}; }
};

// "#rgb", "#rrggbb", "#rrggbbaa" or "none"/"transparent"; nothing for anything else.
std::optional<Colour> parseColour(std::string_view text);

}  // namespace kestrane::skin
