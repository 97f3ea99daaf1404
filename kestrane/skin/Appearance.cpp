/*
 * Layers partly set styles onto a complete one. An override holds each property as set or unset:
 * fillFrom and inheritFrom fill only its gaps, from another override or from a parent's finished
 * appearance, and applyTo writes what is set over a target. Since gaps are filled once, the source
 * used first wins. A new property needs a line in applyTo, fillFrom and empty.
 */
#include "kestrane/skin/Appearance.h"

namespace kestrane::skin {

namespace {

// Tests presence, not value: an explicit false or 0 in mine is kept.
template <typename T>
void take(std::optional<T>& mine, const std::optional<T>& other) {
  if (!mine && other) mine = other;
}

}  // namespace

void AppearanceOverride::applyTo(Appearance& t) const {
  if (fill) t.fill = *fill;
  if (border) t.border = *border;
  if (borderWidth) t.borderWidth = *borderWidth;
  if (radius) t.radius = *radius;
  if (textColor) t.textColor = *textColor;
  if (fontFace) t.font.face = *fontFace;
  if (fontSize) t.font.size = *fontSize;
  if (fontWeight) t.font.weight = *fontWeight;
  if (italic) t.font.italic = *italic;
  if (underline) t.font.underline = *underline;
  if (strikeout) t.font.strikeout = *strikeout;
  // Justification packs three settings into one value, so only the horizontal bits are cleared
  // before the new ones go in; vertical and wrap survive.
  if (horizontal) t.justification = (t.justification & ~justify::kHorizontalMask) | *horizontal;
  if (vertical) t.justification = (t.justification & ~justify::kVerticalMask) | *vertical;
  // Three cases: unset leaves the flag as it was, true sets it, false clears it.
  if (wrap) t.justification = *wrap ? (t.justification | justify::kWrap) : (t.justification & ~justify::kWrap);
  if (padding) t.padding = *padding;
  if (image) t.image = *image;
  if (imageMode) t.imageMode = *imageMode;
  if (imageSlice) t.imageSlice = *imageSlice;
}

void AppearanceOverride::fillFrom(const AppearanceOverride& b) {
  take(fill, b.fill);
  take(border, b.border);
  take(borderWidth, b.borderWidth);
  take(radius, b.radius);
  take(textColor, b.textColor);
  take(fontFace, b.fontFace);
  take(fontSize, b.fontSize);
  take(fontWeight, b.fontWeight);
  take(italic, b.italic);
  take(underline, b.underline);
  take(strikeout, b.strikeout);
  take(horizontal, b.horizontal);
  take(vertical, b.vertical);
  take(wrap, b.wrap);
  take(padding, b.padding);
  take(image, b.image);
  take(imageMode, b.imageMode);
  take(imageSlice, b.imageSlice);
}

// Only text colour and font pass down from a parent; fill, border, padding, image and
// justification do not. Afterwards all seven are set, so a fillFrom called later can no longer
// supply them.
void AppearanceOverride::inheritFrom(const Appearance& p) {
  if (!textColor) textColor = p.textColor;
  if (!fontFace) fontFace = p.font.face;
  if (!fontSize) fontSize = p.font.size;
  if (!fontWeight) fontWeight = p.font.weight;
  if (!italic) italic = p.font.italic;
  if (!underline) underline = p.font.underline;
  if (!strikeout) strikeout = p.font.strikeout;
}

// An override that sets italic to false is not empty, since it still changes its target.
bool AppearanceOverride::empty() const {
  return !fill && !border && !borderWidth && !radius && !textColor && !fontFace && !fontSize && !fontWeight &&
         !italic && !underline && !strikeout && !horizontal && !vertical && !wrap && !padding && !image && !imageMode &&
         !imageSlice;
}

}  // namespace kestrane::skin
