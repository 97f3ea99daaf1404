#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrane::skin {

// A colour with alpha as the skin keeps it: 255 is opaque, 0 invisible.
struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color none() { return Color{0, 0, 0, 0}; }
};

// "#rgb", "#rrggbb", "#rrggbbaa" or "none"/"transparent"; nothing for anything else.
std::optional<Color> parseColor(std::string_view text);

}  // namespace kestrane::skin
