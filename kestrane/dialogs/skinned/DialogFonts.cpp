/*
 * Describes a chosen font in words and converts it to the font a skin object draws with.
 */
#include "kestrane/dialogs/skinned/DialogFonts.h"

#include <cstdlib>

#include "kestrane/core/ui/TeskFont.h"

namespace kestrane {

std::string dialogFontLabel(const TeskFont& font) {
  std::string label = font.faceName() + ", " + std::to_string(font.pointSize()) + "pt";
  if (font.logicalFont().weight >= 700) label += ", Bold";
  if (font.logicalFont().italic) label += ", Italic";
  return label;
}

skin::Font skinFontOfTeskFont(const TeskFont& font) {
  const platform::LogicalFont& logical = font.logicalFont();
  skin::Font out;
  if (!logical.faceName.empty()) out.face = logical.faceName;
  // The sign of the height is dropped, so -13 gives size 13; a height of 0 keeps the skin font's
  // default size.
  if (logical.height != 0) out.size = std::abs(logical.height);
  out.weight = logical.weight == 0 ? 400 : logical.weight;
  out.italic = logical.italic;
  out.underline = logical.underline;
  out.strikeout = logical.strikeOut;
  return out;
}

}  // namespace kestrane
