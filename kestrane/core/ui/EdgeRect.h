#pragma once
// A rectangle by its four edges (right and bottom exclusive), as the client's layout uses them.
namespace kestrane {

struct EdgeRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

}  // namespace kestrane
