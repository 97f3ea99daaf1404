/*
 * Shifts the left edge of each row-spanning frame past the non-spanning frames at its row start,
 * testing the rectangles as they were passed in, so the order of the frames does not affect the
 * result.
 */
#include "kestrane/link/windows/RowStart.h"

#include <algorithm>

#include "kestrane/link/windows/LentPlace.h"

namespace kestrane {
bool standsAtRowStart(const EdgeRect& other, const EdgeRect& spanning) {
  const int shared = std::min(other.bottom, spanning.bottom) - std::max(other.top, spanning.top);
  return shared > kNeighbourReach && other.left <= spanning.left + kNeighbourReach && other.right > spanning.left &&
         other.right < spanning.right;
}

std::vector<EdgeRect> startRowsBesideLeftFrames(const std::vector<RowFrame>& frames) {
  std::vector<EdgeRect> placed;
  placed.reserve(frames.size());
  for (const RowFrame& frame : frames) {
    EdgeRect rect = frame.rect;
    if (frame.spansRow) {
      int start = rect.left;
      for (const RowFrame& other : frames) {
        if (&other == &frame || other.spansRow || !standsAtRowStart(other.rect, frame.rect)) continue;
        start = std::max(start, other.rect.right);
      }
      // With the right edge at 500, a start of 380 leaves exactly 120 and is taken; 400 would
      // leave 100, so the left edge stays.
      if (rect.right - start >= kNarrowestYield) rect.left = start;
    }
    placed.push_back(rect);
  }
  return placed;
}

}  // namespace kestrane
