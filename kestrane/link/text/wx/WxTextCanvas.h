#pragma once
// Painting the text model on a wx device context (the text area's paint handler). Text goes
// straight to the context's graphics context where it has one (GTK 3 always): the device
// context would measure every run again only to track a bounding box nobody reads. Rectangles
// are filled without a pen, and the fonts a paint uses are made once per paint, not per run.
#include <wx/dc.h>
#include <wx/graphics.h>

#include <vector>

#include "kestrane/link/text/TextCanvas.h"

namespace kestrane {

class WxTextCanvas : public TextCanvas {
 public:
  explicit WxTextCanvas(wxDC& dc);

  void selectFont(const platform::LogicalFont& font) override;
  void fillRect(const EdgeRect& rect, ColorRef color) override;
  void drawText(int x, int y, std::string_view text, ColorRef color) override;
  void drawHorizontalLine(int x1, int x2, int y, ColorRef color) override;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The graphics font of the selected font in a colour, made on first use in this paint.
  std::size_t graphicsFont(ColorRef color);

  struct SelectedFont {
    platform::LogicalFont logical;
    wxFont font;
  };
  struct PaintFont {
    std::size_t font;
    ColorRef color;
    wxGraphicsFont made;
  };

  wxDC& dc_;
  wxGraphicsContext* gc_;
  std::vector<SelectedFont> fonts_;
  std::size_t font_ = kNone;
  std::vector<PaintFont> paintFonts_;
  std::size_t gcFont_ = kNone;
  ColorRef brush_ = kNoColor;
};

}  // namespace kestrane
