#pragma once

#include "kestrane/skin/Geometry.h"

namespace kestrane::skin {

// The parts of a scroll bar, also the order of its <part> looks.
enum class ScrollPart { None = 0, Up = 1, Down = 2, Thumb = 3, Track = 4, PageUp = 5, PageDown = 6 };

// The range a scroll bar shows; set by whoever owns the scrolled view.
struct ScrollState {
  int minimum = 0;
  int maximum = 100;
  int page = 10;
  int position = 0;

  friend bool operator==(const ScrollState&, const ScrollState&) = default;
};

// Where the parts of a scroll bar of `size` lie (relative to the bar).
struct ScrollBarLayout {
  bool vertical = true;
  Rect up, down, track, thumb;  // thumb is empty when the whole range fits in a page

  ScrollPart partAt(Point p) const;  // PageUp / PageDown for the track before / after the thumb
  // The position that puts the thumb's leading edge at `along` pixels into the track.
  int positionForThumbAt(int along, const ScrollState& state) const;

  static ScrollBarLayout compute(Size size, bool vertical, int arrowSize, int thumbMin, const ScrollState& state);
};

}  // namespace kestrane::skin
