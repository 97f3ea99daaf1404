/*
 * Turns a floating frame's stored settings into a rectangle and back, and corrects rectangles
 * while a frame is moved, sized or brought into view. The functions work on the values passed in
 * and keep no state between calls. storedGeometry and readGeometry are the two directions of one
 * encoding and must change together: "auto" stands for an edge of the float area, so a frame
 * stored against that edge follows it when the area has changed by the time it is read.
 */
#include "kestrane/link/windows/FloatGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {

bool areaHolds(const FloatAreaGeometry& geometry, FrameExtras extras) {
  return geometry.area.width() > extras.width && geometry.area.height() > extras.height;
}

void clampRectInto(EdgeRect& rect, const EdgeRect& bounds) {
  auto shift = [&rect](int dx, int dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
  };
  // The size is kept, and the order settles what happens to an oversized rect: 20..420 in bounds
  // 0..300 first moves to -100..300, then to 0..400.
  if (rect.right > bounds.right) shift(bounds.right - rect.right, 0);
  if (rect.left < bounds.left) shift(bounds.left - rect.left, 0);
  if (rect.bottom > bounds.bottom) shift(0, bounds.bottom - rect.bottom);
  if (rect.top < bounds.top) shift(0, bounds.top - rect.top);
}

void readGeometry(const TeskDomNode* element, const FloatAreaGeometry& geometry, FrameExtras extras, int& x, int& y,
                  int& width, int& height) {
  const EdgeRect& area = geometry.area;
  if (element != nullptr) {
    if (element->getAttribute("maximized") == "t") {
      x = area.left;
      y = area.top;
      height = area.bottom - y - extras.height;
      width = area.right - x - extras.width;
    } else {
      const std::optional<std::string> storedX = element->queryAttribute("x");
      if (storedX) x = *storedX == "auto" ? area.left : stringToInt(*storedX);
      // y is settled before the height and x before the width, because an "auto" size runs from
      // that position to the area's far edge.
      if (auto value = element->queryAttribute("y")) y = *value == "auto" ? area.top : stringToInt(*value);
      if (auto value = element->queryAttribute("height"))
        height = *value == "auto" ? area.bottom - y - extras.height : stringToInt(*value);
      if (auto value = element->queryAttribute("width")) {
        // A width stored with "x" = "auto" includes the area's left offset (see storedGeometry);
        // a decimal x that happens to lie on the left edge does not.
        const bool leftAuto = storedX && *storedX == "auto";
        width = *value == "auto" ? area.right - x - extras.width : stringToInt(*value) - (leftAuto ? x : 0);
      }
    }
  }
  // An "auto" size comes out negative when the position lies past the area's far edge or the area
  // is smaller than the extras.
  height = std::max(height, 0);
  width = std::max(width, 0);
  // The bounds are the whole client rectangle, so a stored frame may lie over the open panel
  // groups. The position alone is corrected; width and height go back as content sizes, without
  // the extras.
  EdgeRect rect{x, y, x + width + extras.width, y + height + extras.height};
  clampRectInto(rect, geometry.client());
  x = rect.left;
  y = rect.top;
}

StoredGeometry storedGeometry(skin::Point position, int width, int fullHeight, FrameExtras extras,
                              const FloatAreaGeometry& geometry) {
  const EdgeRect& area = geometry.area;
  StoredGeometry stored;
  const bool leftAuto = position.x == area.left;
  stored.x = leftAuto ? "auto" : intToString(position.x);
  // With the left offset included, the right edge stays put if the area's left edge has moved.
  // With left 200, window width 310 and extras 10, 500 is stored; read with left at 150 it gives
  // content 350, and the right edge is 510 both times.
  stored.width =
      position.x + width == area.right ? "auto" : intToString(width - extras.width + (leftAuto ? position.x : 0));
  stored.height = position.y + fullHeight == area.bottom ? "auto" : intToString(fullHeight - extras.height);
  stored.y = position.y == area.top ? "auto" : intToString(position.y);
  return stored;
}

skin::Point snapMove(skin::Point position, int width, int fullHeight, const FloatAreaGeometry& geometry) {
  const EdgeRect& area = geometry.area;
  int x = position.x;
  int y = position.y;
  if (x > geometry.totalWidth - width) x = geometry.totalWidth - width;
  if (y > geometry.totalHeight - fullHeight) y = geometry.totalHeight - fullHeight;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Measured after the clamping and before any snapping, so that the two tests of an axis judge
  // the same position and at most one applies. With area 0..300, width 296 and x 2, both distances
  // are 2 and the right edge wins: x becomes 4.
  const int dRight = std::abs(x + width - area.right);
  const int dLeft = std::abs(x - area.left);
  const int dTop = std::abs(y - area.top);
  const int dBottom = std::abs(y + fullHeight - area.bottom);
  if (dRight < kSnapDistance && dRight <= dLeft) x = area.right - width;
  if (dLeft < kSnapDistance && dLeft < dRight) x = area.left;
  if (dTop < kSnapDistance && dTop < dBottom) y = area.top;
  if (dBottom < kSnapDistance && dBottom <= dTop) y = area.bottom - fullHeight;
  return {x, y};
}

void snapSizing(unsigned edges, EdgeRect& rect, const EdgeRect& area) {
  // Moves one edge and leaves the opposite one, so unlike snapMove this changes the size. A
  // distance of 4 snaps, 5 does not.
  auto snap = [](int& edge, int target) {
    if (std::abs(edge - target) < kSnapDistance) edge = target;
  };
  if (edges & kSizeLeft) snap(rect.left, area.left);
  if (edges & kSizeTop) snap(rect.top, area.top);
  if (edges & kSizeRight) snap(rect.right, area.right);
  if (edges & kSizeBottom) snap(rect.bottom, area.bottom);
}

skin::Point exposedPosition(const EdgeRect& rect, int percent, const FloatAreaGeometry& geometry) {
  const EdgeRect& area = geometry.area;
  const int mx = rect.width() * percent / 100;
  const int my = rect.height() * percent / 100;
  int x = rect.left;
  int y = rect.top;
  // The furthest right the frame may start with mx pixels still inside: width 400 at 25 percent
  // gives mx 100, so an area ending at 1000 allows x up to 900.
  int leftLimit = area.right - mx;
  // The area is narrower than mx, so the frame may also use the strip to the right of it.
  if (leftLimit < area.left) leftLimit += geometry.totalWidth - area.right;
  if (x > leftLimit) x = leftLimit;
  if (x + rect.width() < area.left + mx) {
    int move = area.left + mx - (x + rect.width());
    // In an area too narrow for mx, the right edge lands mx from the window's left edge instead of
    // the area's.
    if (mx + area.left > area.right) move -= area.left;
    x += move;
  }
  // The top test comes second, so it prevails where both limits cannot be met.
  if (y > area.bottom - my) y = area.bottom - my;
  if (y + rect.height() < area.top + my) y = area.top + my - rect.height();
  return {x, y};
}

}  // namespace kestrane
