#include "kestrane/platform/wx/RetainedPixels.h"

#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <utility>

namespace kestrane::platform {
namespace {

cairo_t* cairoOfPaint(wxDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  return gc != nullptr ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

}  // namespace

RetainedPixels::~RetainedPixels() { release(); }

void RetainedPixels::release() {
  if (pixels_ != nullptr) cairo_surface_destroy(pixels_);
  if (spare_ != nullptr) cairo_surface_destroy(spare_);
  pixels_ = spare_ = nullptr;
}

void RetainedPixels::invalidate(const wxRect& rect) {
  if (!allDirty_ && !rect.IsEmpty()) dirty_.Union(rect);
}

void RetainedPixels::moveUp(int pixels, const wxSize& size) {
  // All of it is drawn at the next paint: there is nothing to move.
  if (pixels <= 0 || allDirty_) return;
  if (pixels >= size.y || moveBy_ + pixels >= size.y) {
    // Nothing that shows now was shown before: all of it is drawn, nothing moved.
    moveBy_ = 0;
    allDirty_ = true;
    dirty_.Clear();
    bottomBand_ = 0;
    return;
  }
  moveBy_ += pixels;
  if (!dirty_.IsEmpty()) {
    dirty_.Offset(0, -pixels);
    dirty_.Intersect(wxRect(wxPoint(0, 0), size));
  }
  // The band at the bottom moves up with the text, and the strip that comes in joins it.
  bottomBand_ += pixels;
}

bool RetainedPixels::paint(wxDC& paintDc, const wxSize& size, const std::function<void(wxDC&, const wxRect&)>& draw) {
  cairo_t* screen = cairoOfPaint(paintDc);
  if (screen == nullptr || size.x <= 0 || size.y <= 0) {
    release();
    return false;
  }
  if (pixels_ == nullptr || size != size_) {
    release();
    // Made like the paint's own surface (the display's, at its scale), so copies stay there.
    pixels_ = cairo_surface_create_similar(cairo_get_target(screen), CAIRO_CONTENT_COLOR, size.x, size.y);
    size_ = size;
    moveBy_ = 0;
    allDirty_ = true;
  }
  if (moveBy_ > 0) {
    // Onto a second surface: a copy within one surface may read what it has just written.
    if (spare_ == nullptr) spare_ = cairo_surface_create_similar(pixels_, CAIRO_CONTENT_COLOR, size.x, size.y);
    cairo_t* move = cairo_create(spare_);
    cairo_set_operator(move, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(move, pixels_, 0, -moveBy_);
    cairo_paint(move);
    cairo_destroy(move);
    std::swap(pixels_, spare_);
    moveBy_ = 0;
  }
  if (allDirty_) {
    dirty_ = wxRegion(wxRect(wxPoint(0, 0), size));
  } else {
    if (bottomBand_ > 0) dirty_.Union(wxRect(0, size.y - bottomBand_, size.x, bottomBand_));
    dirty_.Intersect(wxRect(wxPoint(0, 0), size));
  }
  allDirty_ = false;
  bottomBand_ = 0;
  for (wxRegionIterator part(dirty_); part; ++part) {
    const wxRect rect = part.GetRect();
    // Clipped by cairo: a device context made on a cairo context knows no size to clip within.
    cairo_t* target = cairo_create(pixels_);
    cairo_rectangle(target, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(target);
    {
      // The graphics context takes a reference of its own and drops it when it ends.
      wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(target));
      draw(dc, rect);
    }
    cairo_destroy(target);
    drawnRows_ += rect.height;
  }
  dirty_.Clear();
  cairo_save(screen);
  cairo_set_source_surface(screen, pixels_, 0, 0);
  cairo_paint(screen);
  cairo_restore(screen);
  return true;
}

}  // namespace kestrane::platform
