/*
 * Draws fills, horizontal lines and text on a wx device context, remembering the brush and fonts
 * it has set to avoid setting them again. selectFont picks an entry of fonts_, and drawText pairs
 * that index with a colour to find or make a graphics font. Without a graphics context, or before
 * a font is selected, text goes through the device context.
 */
#include "kestrane/link/text/wx/WxTextCanvas.h"
#include "kestrane/core/ui/wx/WxConversions.h"

#include "kestrane/link/text/wx/WxTextFonts.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {

WxTextCanvas::WxTextCanvas(wxDC& dc) : dc_(dc), gc_(dc.GetGraphicsContext()) {
  dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Fills have no outline: a pen would stroke every rectangle's edge over its own fill.
  dc_.SetPen(*wxTRANSPARENT_PEN);
}

void WxTextCanvas::selectFont(const platform::LogicalFont& font) {
  if (font_ != kNone && fonts_[font_].logical == font) return;
  std::size_t i = 0;
  while (i < fonts_.size() && !(fonts_[i].logical == font)) ++i;
  if (i == fonts_.size()) fonts_.push_back({font, wxFontFor(font)});
  font_ = i;
  // With a graphics context the font waits for drawText, since a graphics font includes its
  // colour.
  if (gc_ == nullptr) dc_.SetFont(fonts_[i].font);
}

void WxTextCanvas::fillRect(const EdgeRect& rect, ColorRef color) {
  if (color == kNoColor || rect.right <= rect.left || rect.bottom <= rect.top) return;
  // brush_ starts as kNoColor, which has already returned above, so the first fill sets a brush.
  if (color != brush_) {
    dc_.SetBrush(wxBrush(colorOf(color)));
    brush_ = color;
  }
  dc_.DrawRectangle(rect.left, rect.top, rect.width(), rect.height());
}

std::size_t WxTextCanvas::graphicsFont(ColorRef color) {
  for (std::size_t i = 0; i < paintFonts_.size(); ++i) {
    if (paintFonts_[i].font == font_ && paintFonts_[i].color == color) return i;
  }
  paintFonts_.push_back({font_, color, gc_->CreateFont(fonts_[font_].font, colorOf(color))});
  return paintFonts_.size() - 1;
}

void WxTextCanvas::drawText(int x, int y, std::string_view text, ColorRef color) {
  if (text.empty()) return;
  if (color == kNoColor) color = 0;
  if (gc_ == nullptr || font_ == kNone) {
    dc_.SetTextForeground(colorOf(color));
    dc_.DrawText(platform::toWx(text), x, y);
    return;
  }
  const std::size_t font = graphicsFont(color);
  if (gcFont_ != font) {
    gc_->SetFont(paintFonts_[font].made);
    gcFont_ = font;
  }
  gc_->DrawText(platform::toWx(text), x, y);
}

void WxTextCanvas::drawHorizontalLine(int x1, int x2, int y, ColorRef color) {
  if (color == kNoColor || x2 <= x1) return;
  dc_.SetPen(wxPen(colorOf(color)));
  dc_.DrawLine(x1, y, x2, y);
  // fillRect counts on the transparent pen being back.
  dc_.SetPen(*wxTRANSPARENT_PEN);
}

}  // namespace kestrane
