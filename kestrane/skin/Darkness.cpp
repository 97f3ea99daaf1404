/*
 * Picks one background colour for a skin and compares its weighted brightness with half; alpha
 * serves only to skip an invisible solid fill.
 */
#include "kestrane/skin/Darkness.h"

namespace kestrane::skin {
namespace {

std::optional<Color> background(const ObjectDef& form) {
  const Fill& fill = form.appearance.fill;
  if (fill.type == Fill::Type::None) return std::nullopt;
  if (fill.type == Fill::Type::Solid) return fill.from.a == 0 ? std::nullopt : std::optional<Color>(fill.from);
  auto middle = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a + b) / 2); };
  return Color{middle(fill.from.r, fill.to.r), middle(fill.from.g, fill.to.g), middle(fill.from.b, fill.to.b)};
}

}  // namespace

// The weights add up to 10000, so a grey is dark up to 127 and light from 128; pure red and blue
// are dark, pure green is light.
bool isDark(Color color) { return 2126 * color.r + 7152 * color.g + 722 * color.b < 10000 * 128; }

std::optional<bool> prefersDarkTheme(const SkinFile& skin) {
  std::optional<Color> color;
  if (const ObjectDef* form = skin.defaultForm()) color = background(*form);
  for (const auto& form : skin.root().children) {
    if (color) break;
    color = background(*form);
  }
  if (!color) return std::nullopt;
  return isDark(*color);
}

}  // namespace kestrane::skin
