#pragma once
// The arithmetic of floating frames, free of windows: stored geometry read and written, snapping
// to the float area's edges, keeping rectangles inside bounds, bringing a frame into view.
// Positions are in the float area window's coordinates unless a function says otherwise.
#include <string>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class TeskDomNode;

// Where floating frames go: the float area window's client rectangle (0, 0, total width, total
// height) less what the open panel groups cover at its sides.
struct FloatAreaGeometry {
  EdgeRect area;
  int totalWidth = 0;
  int totalHeight = 0;
  EdgeRect client() const { return {0, 0, totalWidth, totalHeight}; }
};

// What a frame adds around its content.
struct FrameExtras {
  int width = 0;
  int height = 0;
};

// Whether the float area has room for a frame's border and at least one pixel of its content.
bool areaHolds(const FloatAreaGeometry& geometry, FrameExtras extras);

// Moves rect into bounds: right, then left, then bottom, then top; a rectangle larger than the
// bounds ends flush with their left and top edges.
void clampRectInto(EdgeRect& rect, const EdgeRect& bounds);

// A frame's place from its settings element ("x", "y", "width", "height", "maximized"): x and y
// are the frame's position, width and height its content size; each is changed only where the
// element says so, and the frame is kept inside the float area window.
void readGeometry(const TeskDomNode* element, const FloatAreaGeometry& geometry, FrameExtras extras, int& x, int& y,
                  int& width, int& height);

// The values saveGeometry writes for a frame of window size width by fullHeight at position:
// "auto" for each edge that lies on the float area's edge.
struct StoredGeometry {
  std::string x, y, width, height;
};
StoredGeometry storedGeometry(skin::Point position, int width, int fullHeight, FrameExtras extras,
                              const FloatAreaGeometry& geometry);

// Snap distance of moving and sizing frames.
inline constexpr int kSnapDistance = 5;

// A frame of window size width by fullHeight moved to position: kept in the float area window,
// then pulled onto an edge of the float area within the snap distance (ties go right and down).
skin::Point snapMove(skin::Point position, int width, int fullHeight, const FloatAreaGeometry& geometry);

// The sized edges of rect pulled onto the matching edges of area within the snap distance.
void snapSizing(unsigned edges, EdgeRect& rect, const EdgeRect& area);

// Where a frame at rect goes so that at least percent of it lies inside the float area.
skin::Point exposedPosition(const EdgeRect& rect, int percent, const FloatAreaGeometry& geometry);

}  // namespace kestrane
