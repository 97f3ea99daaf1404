#include "kestrane/dialogs/map/MapTiles.h"

#include <algorithm>
#include <cstdint>

namespace kestrane {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// The width correction and the source width that fit six zoomed tiles into the control: the
// correction is lowered until the tiles are no wider than the control, then the source tile is
// widened until they leave less than 6 pixels of it (computed directly, in 64 bits).
void fit(std::int64_t control, int zoom, std::int64_t& source, std::int64_t& correction) {
  const std::int64_t sixth = floorDiv(control, kMapTileGrid);
  correction = std::min<std::int64_t>(0, sixth - zoomed(source, zoom));
  const std::int64_t needed = sixth - correction;  // zoomed(source) must reach this
  if (needed > 0) source = std::max(source, ceilDiv(needed * 100, zoom));
}

}  // namespace

std::optional<TilePlan> planTile(MapSize picture, int zoom, MapSize control, int row, int column) {
  if (zoom < 1 || picture.width <= 0 || picture.height <= 0) return std::nullopt;
  std::int64_t tw = roundUpToMultiple(picture.width, kMapTileGrid) / kMapTileGrid;
  std::int64_t th = roundUpToMultiple(picture.height, kMapTileGrid) / kMapTileGrid;
  std::int64_t cx = 0;
  std::int64_t cy = 0;
  fit(control.width, zoom, tw, cx);
  fit(control.height, zoom, th, cy);
  const std::int64_t width = zoomed(tw, zoom) + cx;
  const std::int64_t height = zoomed(th, zoom) + cy;
  if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide) return std::nullopt;
  TilePlan plan;
  plan.row = row;
  plan.column = column;
  plan.source = {static_cast<int>(tw * column), static_cast<int>(th * row), static_cast<int>(tw * (column + 1)),
                 static_cast<int>(th * (row + 1))};
  plan.target = {static_cast<int>(width), static_cast<int>(height)};
  plan.bandRows = static_cast<int>(std::clamp<std::int64_t>(kTileBandPixels / width, 1, height));
  return plan;
}

void TileSchedule::restart() {
  std::fill(std::begin(done_), std::end(done_), false);
  cursor_ = 0;
  band_ = 0;
}

std::optional<TileSchedule::Step> TileSchedule::next() const {
  if (allDone()) return std::nullopt;
  const int row = cursor_ / kMapTileGrid;
  const int column = cursor_ % kMapTileGrid;
  return Step{row + kMapTileGrid * column, row, column, band_};
}

void TileSchedule::advance(int bands) {
  if (allDone()) return;
  if (++band_ < bands) return;
  const std::optional<Step> step = next();
  done_[step->tile] = true;
  ++cursor_;
  band_ = 0;
}

}  // namespace kestrane
