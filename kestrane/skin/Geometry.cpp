/*
 * Fits a design rectangle to a new parent size, treating both axes alike and independently.
 */
#include "kestrane/skin/Geometry.h"

namespace kestrane::skin {

namespace {

// One axis: the start and length inside a parent that went from `designLength` to `length`.
void layoutAxis(int start, int size, int designLength, int length, bool nearEdge, bool farEdge, int& outStart,
                int& outSize) {
  const long long change = static_cast<long long>(length) - designLength;
  // With the parent going from 100 to 150, start 60 and size 30 become size 80 when held at both
  // edges, start 110 at the far edge only, and start 85 at neither.
  long long s = start, n = size;
  if (nearEdge && farEdge) {
    n = size + change;
  } else if (farEdge) {
    s = start + change;
  } else if (!nearEdge) {
    s = start + change / 2;
  }
  // Clamped while still 64 bits wide, so the cast keeps the value; a length shrunk below zero
  // becomes 0.
  outStart = clampCoordinate(static_cast<int>(std::clamp<long long>(s, -kMaxCoordinate, kMaxCoordinate)));
  outSize = clampLength(static_cast<int>(std::clamp<long long>(n, 0, kMaxCoordinate)));
}

}  // namespace

Rect layoutRect(const Rect& design, Size designParent, Size parent, Anchors anchors) {
  Rect r;
  layoutAxis(design.x, design.width, designParent.width, parent.width, anchors.left, anchors.right, r.x, r.width);
  layoutAxis(design.y, design.height, designParent.height, parent.height, anchors.top, anchors.bottom, r.y, r.height);
  return r;
}

}  // namespace kestrane::skin
