/*
 * Turns picture coordinates and sizes into zoomed window ones, and works out the zoom and scroll
 * changes that go with them. Scaling goes through zoomed(), so control sizes and hotspot edges
 * truncate in the same way. The functions keep no state, and those that can fail return an empty
 * optional or null.
 */
#include "kestrane/dialogs/map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrane {

std::int64_t roundUpToMultiple(std::int64_t value, std::int64_t divisor) {
  if (divisor <= 0) return value;
  // The remainder takes the sign of value: with divisor 6, 13 leaves 1 and becomes 18, while -13
  // leaves -1 and becomes -12.
  const std::int64_t remainder = value % divisor;
  if (remainder == 0) return value;
  return value > 0 ? value + (divisor - remainder) : value - remainder;
}

std::int64_t zoomed(std::int64_t value, int zoom) { return value * zoom / 100; }

std::optional<MapSize> mapControlSize(MapSize picture, int zoom) {
  if (zoom < 1) return std::nullopt;
  const std::int64_t width =
      std::max(roundUpToMultiple(zoomed(picture.width, zoom), kMapTileGrid), std::int64_t{picture.width} / 100);
  const std::int64_t height =
      std::max(roundUpToMultiple(zoomed(picture.height, zoom), kMapTileGrid), std::int64_t{picture.height} / 100);
  if (width > kMaxMapSide || height > kMaxMapSide) return std::nullopt;
  return MapSize{static_cast<int>(width), static_cast<int>(height)};
}

const MapHotspot* hotspotAt(const std::vector<MapHotspot>& hotspots, int zoom, int x, int y) {
  for (const MapHotspot& spot : hotspots) {
    if (spot.shape != MapHotspot::kRectangle) continue;
    // Edges do not count as inside, so an empty rectangle is never hit; where rectangles overlap,
    // the earlier one wins.
    if (zoomed(spot.left, zoom) < x && x < zoomed(spot.right, zoom) && zoomed(spot.top, zoom) < y &&
        y < zoomed(spot.bottom, zoom))
      return &spot;
  }
  return nullptr;
}

std::optional<int> wheelZoom(int zoom, int step, int delta) {
  if (step == 0 || delta == 0) return std::nullopt;
  const double q = static_cast<double>(step) * delta / 120.0;
  // With step 10 and one notch, zoom 100 gives r = 10 and a result of 110. At zoom 5, r is 0.5 and
  // would truncate away, so the notch count 1 is used and gives 6.
  const double r = zoom / q;
  const double change = (r > 0 && r < 1) ? delta / 120.0 : r;
  const double next = std::trunc(change) + zoom;
  // Checked before the cast, because converting an out-of-range double to int is undefined.
  if (!std::isfinite(next) || next < std::numeric_limits<int>::min() || next > std::numeric_limits<int>::max())
    return std::nullopt;
  const int result = static_cast<int>(next);
  if (result == zoom) return std::nullopt;
  return result;
}

MapPoint hotspotCentre(const MapHotspot& spot) {
  // Widened first, as right minus left can exceed an int.
  const std::int64_t x = spot.left + (std::int64_t{spot.right} - spot.left) / 2;
  const std::int64_t y = spot.top + (std::int64_t{spot.bottom} - spot.top) / 2;
  return {static_cast<int>(x), static_cast<int>(y)};
}

std::int64_t centringScrollPosition(int mapStart, int viewStart, int viewSize, int point, int current) {
  // With map at 50, view at 100 and 400 wide, point 300 shows at 250, 50 past the middle, so
  // scroll 50 becomes 100.
  return std::int64_t{mapStart} - viewSize / 2 - viewStart + point + current;
}

}  // namespace kestrane
