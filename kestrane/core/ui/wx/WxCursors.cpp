/*
 * Maps the client's cursor values to wx cursors. wxCursorOf answers the two drag values with
 * pictures painted by makeDragCursor and kept for the program's life, and passes the rest to
 * stockCursorOf.
 */
#include "kestrane/core/ui/wx/WxCursors.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <array>

namespace kestrane {
namespace {

wxStockCursor stockCursorOf(WindowCursor cursor) {
  switch (cursor) {
    case WindowCursor::Hand:
      return wxCURSOR_HAND;
    case WindowCursor::No:
      return wxCURSOR_NO_ENTRY;
    case WindowCursor::SizeNorthSouth:
      return wxCURSOR_SIZENS;
    case WindowCursor::SizeWestEast:
      return wxCURSOR_SIZEWE;
    case WindowCursor::SizeNorthWestSouthEast:
      return wxCURSOR_SIZENWSE;
    case WindowCursor::SizeNorthEastSouthWest:
      return wxCURSOR_SIZENESW;
    // The drag values do not get here, as wxCursorOf answers them first; the arrow stands for what
    // is left.
    case WindowCursor::Arrow:
    case WindowCursor::Default:
    case WindowCursor::Draggable:
    case WindowCursor::Dragging:
      break;
  }
  return wxCURSOR_ARROW;
}

// Our drag cursors: four arrows, with a grip in the middle while the surface is held.
wxCursor makeDragCursor(bool held) {
  constexpr int kSize = 24;
  wxBitmap bitmap(kSize, kSize, 24);
  {
    // The memory DC must let go of the bitmap before it is converted to an image, hence the inner
    // scope.
    wxMemoryDC dc(bitmap);
    // Magenta marks the transparent part: nothing else is drawn in it, and it is named as the mask
    // colour below.
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    const wxPoint c(kSize / 2, kSize / 2);
    auto arrows = [&](const wxColour& colour, int width) {
      dc.SetPen(wxPen(colour, width));
      dc.DrawLine(c.x, 2, c.x, kSize - 3);
      dc.DrawLine(2, c.y, kSize - 3, c.y);
      for (const auto& [tip, a, b] : std::array<std::array<wxPoint, 3>, 4>{
               {{wxPoint(c.x, 1), wxPoint(c.x - 4, 5), wxPoint(c.x + 4, 5)},
                {wxPoint(c.x, kSize - 2), wxPoint(c.x - 4, kSize - 6), wxPoint(c.x + 4, kSize - 6)},
                {wxPoint(1, c.y), wxPoint(5, c.y - 4), wxPoint(5, c.y + 4)},
                {wxPoint(kSize - 2, c.y), wxPoint(kSize - 6, c.y - 4), wxPoint(kSize - 6, c.y + 4)}}}) {
        dc.DrawLine(tip, a);
        dc.DrawLine(tip, b);
      }
    };
    // A wide white pass under a thin black one gives the arrows an outline that shows on dark and
    // light ground.
    arrows(*wxWHITE, 3);
    arrows(*wxBLACK, 1);
    dc.SetPen(wxPen(*wxWHITE, 1));
    dc.SetBrush(held ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
    dc.DrawCircle(c, held ? 5 : 3);
  }
  wxImage image = bitmap.ConvertToImage();
  image.SetMaskColour(255, 0, 255);
  // The hot spot is the centre, 12, 12, where the arrows cross.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kSize / 2);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kSize / 2);
  return wxCursor(image);
}

}  // namespace

wxCursor wxCursorOf(WindowCursor cursor) {
  // Drawn once, on first use (the toolkit is up by then).
  static const wxCursor draggable = makeDragCursor(false);
  // Both pictures are made on the first call, whichever cursor it asks for.
  static const wxCursor dragging = makeDragCursor(true);
  if (cursor == WindowCursor::Draggable) return draggable;
  if (cursor == WindowCursor::Dragging) return dragging;
  return wxCursor(stockCursorOf(cursor));
}

}  // namespace kestrane
