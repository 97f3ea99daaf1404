#pragma once
// The arithmetic of the map window, apart from any window: zoomed sizes, the hotspot under a point,
// the wheel's zoom steps, the scroll position that centres a point. Sizes are computed in 64 bits;
// a size a window cannot have is no size.
#include <cstdint>
#include <optional>
#include <vector>

#include "kestrane/dialogs/map/MapHotspot.h"

namespace kestrane {

// The map is drawn in 6 by 6 tiles; its sizes are multiples of 6.
inline constexpr int kMapTileGrid = 6;
// The largest side a map window may have (window coordinates are 16-bit on X11).
inline constexpr std::int64_t kMaxMapSide = 32767;

// The smallest multiple of divisor not below value (value when it is one; 0 for 0).
std::int64_t roundUpToMultiple(std::int64_t value, std::int64_t divisor);

// value × zoom / 100, truncating toward zero.
std::int64_t zoomed(std::int64_t value, int zoom);

struct MapSize {
  int width = 0;
  int height = 0;
  bool operator==(const MapSize&) const = default;
};

// The map control's size at that zoom: the zoomed picture rounded up to multiples of 6, at least a
// hundredth of the picture. Nothing when the zoom is below 1 or a side would be larger than a
// window can be.
std::optional<MapSize> mapControlSize(MapSize picture, int zoom);

// The first rectangle hotspot whose zoomed rectangle holds the point strictly inside, or null.
const MapHotspot* hotspotAt(const std::vector<MapHotspot>& hotspots, int zoom, int x, int y);

// The zoom one turn of the wheel gives (delta 120 a notch) with that zoom step, or nothing when it
// changes nothing: a step or delta of 0, or a change that truncates to nothing.
std::optional<int> wheelZoom(int zoom, int step, int delta);

// The centre of a hotspot's rectangle.
struct MapPoint {
  int x = 0;
  int y = 0;
  bool operator==(const MapPoint&) const = default;
};
MapPoint hotspotCentre(const MapHotspot& spot);

// The scroll position that brings the map window's point (in the window) to the middle of the
// dialog's client window, along one axis: mapStart and viewStart are the windows' screen
// positions, viewSize the client window's size, current the scroll position now (not clamped).
std::int64_t centringScrollPosition(int mapStart, int viewStart, int viewSize, int point, int current);

}  // namespace kestrane
