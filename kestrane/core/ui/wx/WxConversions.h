#pragma once
// The client's window ids, points, rectangles and colours as wx has them, and back. A
// window's id is its address; light ids (odd, skin/wx/LightWindows.h) are no wxWindow and map to
// none.
#include <algorithm>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/wx/LightWindows.h"

class wxWindow;

namespace kestrane {

inline wxWindow* windowOf(WindowId id) {
  return id == 0 || skin::isLightWindow(id) ? nullptr : reinterpret_cast<wxWindow*>(id);
}
inline WindowId idOf(const wxWindow* window) { return reinterpret_cast<WindowId>(window); }

inline wxPoint wxPointOf(skin::Point p) { return {p.x, p.y}; }
inline skin::Point pointOf(wxPoint p) { return {p.x, p.y}; }

// A rect turned inside out is an empty one at its top-left corner.
inline wxRect wxRectOf(const EdgeRect& r) {
  return wxRect(r.left, r.top, std::max(r.width(), 0), std::max(r.height(), 0));
}
inline EdgeRect edgeRectOf(const wxRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

inline wxColour colorOf(ColorRef color) { return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

}  // namespace kestrane
