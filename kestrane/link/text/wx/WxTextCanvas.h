#pragma once
// Painting the text model on a wx device context (the text area's paint handler).
#include <wx/dc.h>

#include "kestrane/link/text/TextCanvas.h"

namespace kestrane {

class WxTextCanvas : public TextCanvas {
 public:
  explicit WxTextCanvas(wxDC& dc) : dc_(dc) { dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT); }

  void selectFont(const platform::LogicalFont& font) override;
  void fillRect(const EdgeRect& rect, ColorRef color) override;
  void drawText(int x, int y, std::string_view text, ColorRef color) override;
  void drawHorizontalLine(int x1, int x2, int y, ColorRef color) override;

 private:
  wxDC& dc_;
};

}  // namespace kestrane
