#pragma once

#include <algorithm>

namespace kestrane::skin {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;

  int left() const { return x; }
  int top() const { return y; }
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  Point origin() const { return {x, y}; }
  Size size() const { return {width, height}; }
  bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
  bool empty() const { return width <= 0 || height <= 0; }
  Rect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Room between an object's edges and what is drawn inside (text, nine-slice corners).
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// The parent edges an object keeps its distance to when the parent changes size.
struct Anchors {
  bool left = true, top = true, right = false, bottom = false;
  friend bool operator==(const Anchors&, const Anchors&) = default;
};

// Largest coordinate or length a skin may use; keeps every sum far from overflow.
inline constexpr int kMaxCoordinate = 100000;

inline int clampCoordinate(int v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
inline int clampLength(int v) { return std::clamp(v, 0, kMaxCoordinate); }

// Where an object given as `design` inside a parent of size `designParent` lies inside the same
// parent at size `parent`, following its anchors.
Rect layoutRect(const Rect& design, Size designParent, Size parent, Anchors anchors);

}  // namespace kestrane::skin
