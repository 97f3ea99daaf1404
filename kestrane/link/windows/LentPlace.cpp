#include "kestrane/link/windows/LentPlace.h"

#include <cstdlib>

namespace kestrane {
namespace {

// Each side of the place is looked at as if it were the side below: the rectangles are turned so
// that side comes down (mirrored for above and left, swapped across the diagonal for the row), and
// turned back once grown.
enum class PlaceSide { Below, Above, Right, Left };

EdgeRect turnedDown(PlaceSide side, const EdgeRect& r) {
  switch (side) {
    case PlaceSide::Below:
      return r;
    case PlaceSide::Above:
      return {r.left, -r.bottom, r.right, -r.top};
    case PlaceSide::Right:
      return {r.top, r.left, r.bottom, r.right};
    case PlaceSide::Left:
      return {r.top, -r.right, r.bottom, -r.left};
  }
  return r;
}

EdgeRect turnedBack(PlaceSide side, const EdgeRect& r) {
  // Mirroring and swapping each undo themselves; left, swapped then mirrored, is undone the other
  // way round.
  if (side == PlaceSide::Left) return {-r.bottom, r.left, -r.top, r.right};
  return turnedDown(side, r);
}

// Whether the frame lies below the place, its top on the place's bottom (give or take the
// reach), within the place's width and overlapping it.
bool bordersBelow(const EdgeRect& frame, const EdgeRect& place) {
  return std::abs(frame.top - place.bottom) <= kNeighbourReach && frame.bottom > place.bottom &&
         frame.left >= place.left - kNeighbourReach && frame.right <= place.right + kNeighbourReach &&
         frame.left < place.right && frame.right > place.left;
}

}  // namespace

std::vector<EdgeRect> growOverPlace(const EdgeRect& place, const std::vector<EdgeRect>& frames) {
  std::vector<EdgeRect> grown = frames;
  if (place.width() <= 0 || place.height() <= 0) return grown;
  for (PlaceSide side : {PlaceSide::Below, PlaceSide::Above, PlaceSide::Right, PlaceSide::Left}) {
    const EdgeRect turnedPlace = turnedDown(side, place);
    bool taken = false;
    for (EdgeRect& frame : grown) {
      EdgeRect turned = turnedDown(side, frame);
      if (!bordersBelow(turned, turnedPlace)) continue;
      turned.top = turnedPlace.top;
      frame = turnedBack(side, turned);
      taken = true;
    }
    if (taken) break;
  }
  return grown;
}

}  // namespace kestrane
