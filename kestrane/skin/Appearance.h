#pragma once

#include "kestrane/skin/Color.h"
#include "kestrane/skin/Font.h"
#include "kestrane/skin/Geometry.h"

#include <optional>
#include <string>

namespace kestrane::skin {

struct Fill {
  enum class Type { None, Solid, Vertical, Horizontal };
  Type type = Type::None;
  Color from = Color::none();  // the plain colour, or the top / left end of a gradient
  Color to = Color::none();    // the bottom / right end of a gradient

  friend bool operator==(const Fill&, const Fill&) = default;
};

enum class ImageMode { Stretch, Center, Tile, Nine };

// Justification bits: the horizontal value in the low two bits, then the vertical ones.
namespace justify {
inline constexpr int kLeft = 0, kCenter = 1, kRight = 2, kHorizontalMask = 3;
inline constexpr int kTop = 0, kMiddle = 4, kBottom = 8, kVerticalMask = 12;
inline constexpr int kWrap = 16;
}  // namespace justify

// Everything the renderer needs to draw an object, fully resolved.
struct Appearance {
  Fill fill;
  Color border = Color::none();  // no border while fully transparent
  int borderWidth = 1;
  int radius = 0;
  Color textColor{0, 0, 0, 255};
  // A line under each line of text, apart from the font's own underline; none while transparent.
  Color underlineColor = Color::none();
  Font font;
  int justification = 0;
  Insets padding;
  std::string image;  // path as written in the skin file; empty: no image
  ImageMode imageMode = ImageMode::Stretch;
  Insets imageSlice;

  friend bool operator==(const Appearance&, const Appearance&) = default;
};

// A partial appearance: what a style, look or state sets; the rest comes from below.
struct AppearanceOverride {
  std::optional<Fill> fill;
  std::optional<Color> border;
  std::optional<int> borderWidth;
  std::optional<int> radius;
  std::optional<Color> textColor;
  std::optional<std::string> fontFace;
  std::optional<int> fontSize;
  std::optional<int> fontWeight;
  std::optional<bool> italic, underline, strikeout;
  std::optional<int> horizontal;  // justify::kLeft / kCenter / kRight
  std::optional<int> vertical;    // justify::kTop / kMiddle / kBottom
  std::optional<bool> wrap;
  std::optional<Insets> padding;
  std::optional<std::string> image;
  std::optional<ImageMode> imageMode;
  std::optional<Insets> imageSlice;

  // Lays what this sets over `target`.
  void applyTo(Appearance& target) const;
  // Fills what this leaves unset from `below` (this wins where both set a value).
  void fillFrom(const AppearanceOverride& below);
  // Fills the inherited text attributes (colour and font) that this leaves unset from `parent`.
  void inheritFrom(const Appearance& parent);
  bool empty() const;
};

}  // namespace kestrane::skin
