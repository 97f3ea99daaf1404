#pragma once
// A window's pixels kept between its paints, on the display's side. The window notes what changed
// (a part to draw again, or its content moved up by some pixels, as text does when new lines push
// it up) and its paint handler brings the kept pixels up to date, drawing only the noted parts,
// then copies them to the screen. New lines under old ones thus cost a strip, not the window.
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/region.h>

#include <functional>

typedef struct _cairo_surface cairo_surface_t;

namespace kestrane::platform {

class RetainedPixels {
 public:
  RetainedPixels() = default;
  ~RetainedPixels();
  RetainedPixels(const RetainedPixels&) = delete;
  RetainedPixels& operator=(const RetainedPixels&) = delete;

  // A part must be drawn again (window coordinates, now).
  void invalidate(const wxRect& rect);
  // The content moved up by pixels: what was noted moves with it, and the strip that comes in at
  // the bottom of a window of height is noted.
  void moveUp(int pixels, const wxSize& size);
  // In the paint handler of a window of size: brings the pixels up to date, drawing each noted
  // part through draw (a device context clipped to it, and the part), and copies them onto the
  // paint's context. False, with nothing drawn, where that context has no cairo target: the
  // caller then draws the paint's update region itself.
  bool paint(wxDC& paintDc, const wxSize& size, const std::function<void(wxDC&, const wxRect&)>& draw);
  // The rows drawn through draw so far (the pixels drawn, divided by the width): a statistic.
  long drawnRows() const { return drawnRows_; }

 private:
  void release();

  cairo_surface_t* pixels_ = nullptr;
  cairo_surface_t* spare_ = nullptr;
  wxSize size_;
  // What to draw at the next paint: all of it, or the region and a band of rows at the bottom
  // (the strips new lines brought in, kept as a number: a region's union per line costs more than
  // the line).
  bool allDirty_ = false;
  wxRegion dirty_;
  int bottomBand_ = 0;
  int moveBy_ = 0;
  long drawnRows_ = 0;
};

}  // namespace kestrane::platform
