#include "kestrane/link/text/wx/WxTextCanvas.h"
#include "kestrane/core/ui/wx/WxConversions.h"

#include "kestrane/link/text/wx/WxTextFonts.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {

void WxTextCanvas::selectFont(const platform::LogicalFont& font) { dc_.SetFont(wxFontFor(font)); }

void WxTextCanvas::fillRect(const EdgeRect& rect, ColorRef color) {
  if (color == kNoColor || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const wxColour c = colorOf(color);
  dc_.SetPen(wxPen(c));
  dc_.SetBrush(wxBrush(c));
  dc_.DrawRectangle(rect.left, rect.top, rect.width(), rect.height());
}

void WxTextCanvas::drawText(int x, int y, std::string_view text, ColorRef color) {
  if (text.empty()) return;
  dc_.SetTextForeground(colorOf(color == kNoColor ? 0 : color));
  dc_.DrawText(platform::toWx(text), x, y);
}

void WxTextCanvas::drawHorizontalLine(int x1, int x2, int y, ColorRef color) {
  if (color == kNoColor || x2 <= x1) return;
  dc_.SetPen(wxPen(colorOf(color)));
  dc_.DrawLine(x1, y, x2, y);
}

}  // namespace kestrane
