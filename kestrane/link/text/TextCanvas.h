#pragma once
// What painting asks of the drawing engine. The text window's paint handler hands one to the text
// model, which puts each run where layout measured it; headless tests hand a recording one.
// Coordinates are pixels of the text area; texts are the client's (Windows-1252).
#include <string_view>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/platform/FontService.h"

namespace kestrane {

class TextCanvas {
 public:
  virtual ~TextCanvas() = default;
  // The font of the runs drawn from now on.
  virtual void selectFont(const platform::LogicalFont& font) = 0;
  virtual void fillRect(const EdgeRect& rect, ColorRef color) = 0;
  // A run with its top-left corner at (x, y), in colour, on whatever lies beneath.
  virtual void drawText(int x, int y, std::string_view text, ColorRef color) = 0;
  // A line one pixel wide from (x1, y) to (x2, y), the end excluded.
  virtual void drawHorizontalLine(int x1, int x2, int y, ColorRef color) = 0;
};

}  // namespace kestrane
