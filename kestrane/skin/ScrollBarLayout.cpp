#include "kestrane/skin/ScrollBarLayout.h"

#include <algorithm>

namespace kestrane::skin {

ScrollBarLayout ScrollBarLayout::compute(Size size, bool vertical, int arrowSize, int thumbMin, const ScrollState& s) {
  ScrollBarLayout l;
  l.vertical = vertical;
  const int length = vertical ? size.height : size.width;
  const int thickness = vertical ? size.width : size.height;
  // Arrows share a bar too short for both.
  const int arrow = std::clamp(arrowSize, 0, length / 2);
  const int trackLength = std::max(0, length - 2 * arrow);
  auto along = [&](int start, int extent) {
    return vertical ? Rect{0, start, thickness, extent} : Rect{start, 0, extent, thickness};
  };
  l.up = along(0, arrow);
  l.down = along(length - arrow, arrow);
  l.track = along(arrow, trackLength);

  const long long range = static_cast<long long>(s.maximum) - s.minimum;
  const long long page = std::max(0, s.page);
  if (range > 0 && page <= range && trackLength > 0) {
    // The range counts the last page in, as native scroll bars do: positions run from the
    // minimum to maximum - page + 1.
    const long long span = range + 1;
    long long thumb = trackLength * page / span;
    thumb = std::clamp<long long>(thumb, std::min(thumbMin, trackLength), trackLength);
    const long long travel = trackLength - thumb;
    const long long positions = std::max<long long>(1, span - page);
    const long long pos = std::clamp<long long>(static_cast<long long>(s.position) - s.minimum, 0, positions);
    const long long offset = positions > 0 ? travel * pos / positions : 0;
    l.thumb = along(arrow + static_cast<int>(offset), static_cast<int>(thumb));
  }
  return l;
}

ScrollPart ScrollBarLayout::partAt(Point p) const {
  if (up.contains(p)) return ScrollPart::Up;
  if (down.contains(p)) return ScrollPart::Down;
  if (!thumb.empty() && thumb.contains(p)) return ScrollPart::Thumb;
  if (track.contains(p)) {
    if (thumb.empty()) return ScrollPart::Track;
    const int at = vertical ? p.y : p.x;
    return at < (vertical ? thumb.top() : thumb.left()) ? ScrollPart::PageUp : ScrollPart::PageDown;
  }
  return ScrollPart::None;
}

int ScrollBarLayout::positionForThumbAt(int along, const ScrollState& s) const {
  const int trackStart = vertical ? track.top() : track.left();
  const int trackLength = vertical ? track.height : track.width;
  const int thumbLength = vertical ? thumb.height : thumb.width;
  const long long travel = trackLength - thumbLength;
  const long long span = static_cast<long long>(s.maximum) - s.minimum + 1;
  const long long positions = std::max<long long>(0, span - std::max(0, s.page));
  if (travel <= 0 || positions <= 0) return s.minimum;
  const long long offset = std::clamp<long long>(along - trackStart, 0, travel);
  return static_cast<int>(s.minimum + (offset * positions + travel / 2) / travel);
}

}  // namespace kestrane::skin
