#pragma once
// The zoomed map is made in 6 by 6 tiles, one piece per timer tick, so that no tick holds the UI
// thread long: a tile is cropped from the picture and resampled to its zoomed size, a band of its
// rows at a time. This is the plan of that work; the window side does the pixels.
#include <optional>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/dialogs/map/MapGeometry.h"

namespace kestrane {

inline constexpr int kMapTiles = kMapTileGrid * kMapTileGrid;
// At most this many zoomed pixels are resampled in one tick.
inline constexpr int kTileBandPixels = 1 << 17;

struct TilePlan {
  int row = 0;
  int column = 0;
  // The part of the picture, in picture pixels (it may reach past the picture's edge).
  EdgeRect source;
  // The tile's zoomed size; the six tiles of a row cover the control to within 5 pixels.
  MapSize target;
  // Rows of the target resampled per tick.
  int bandRows = 1;
  int bands() const { return (target.height + bandRows - 1) / bandRows; }
};

// The plan of the tile at row, column for a picture at that zoom in a control of that size; nothing
// for a zoom below 1 or an empty picture.
std::optional<TilePlan> planTile(MapSize picture, int zoom, MapSize control, int row, int column);

// Which piece comes next: tiles in rows 0 to 5, each row left to right, each tile band by band.
class TileSchedule {
 public:
  struct Step {
    int tile = 0;  // row + 6 × column, as the tiles are kept
    int row = 0;
    int column = 0;
    int band = 0;
  };
  // Forgets every done tile.
  void restart();
  // The next piece, or nothing when every tile is done.
  std::optional<Step> next() const;
  // The piece next() gave is made; bands is the number of bands of its tile.
  void advance(int bands);
  bool tileDone(int tile) const { return tile >= 0 && tile < kMapTiles && done_[tile]; }
  bool allDone() const { return cursor_ >= kMapTiles; }

 private:
  bool done_[kMapTiles] = {};
  int cursor_ = 0;  // the tile in scan order (row-major) being made
  int band_ = 0;
};

}  // namespace kestrane
