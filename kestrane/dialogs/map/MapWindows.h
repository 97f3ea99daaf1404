#pragma once
// What the map of a dialog needs of the window side: a window that shows the map picture (scaled
// whole, or in zoomed tiles), the position icon and the debug overlay, and reports the mouse. The
// wx side implements it (dialogs/map/wx); tests install a fake. Until one is installed there are
// no map windows and a "map" control stays an empty surface.
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/dialogs/map/MapGeometry.h"
#include "kestrane/dialogs/map/MapTiles.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

enum class MapPictureFormat { Jpeg, Gif, Png, Bmp };

// What a map window reports, in window pixels unless it says screen.
class MapWindowEvents {
 public:
  virtual ~MapWindowEvents() = default;
  // The pointer rests at the point, or the left button went down there (click); the cursor to show:
  // Hand on a hotspot, Arrow on a map that cannot be dragged, Draggable on one that can, Dragging
  // while it is.
  virtual WindowCursor onPointer(skin::Point point, bool click) = 0;
  // The pointer moved while the window holds the mouse.
  virtual void onDragTo(skin::Point screen) = 0;
  virtual void onLeftUp() = 0;
  virtual void onMiddleDown() = 0;
  virtual void onRightUp(skin::Point screen) = 0;
  // 120 a notch, positive away from the user.
  virtual void onWheel(int delta) = 0;
  // The tooltip for the point: the text of the hotspot under it, empty for none.
  virtual std::string tooltipAt(skin::Point point) = 0;
  // Painting could not make a picture of the window's size.
  virtual void onFrameFailed() = 0;
};

// What the window paints over the picture.
struct MapView {
  int zoom = 100;
  // Every tile is made: the tiles are drawn; until then the picture is drawn scaled to the window.
  bool tilesReady = false;
  // The icon's centre in unzoomed picture pixels, when there is an icon.
  std::optional<MapPoint> icon;
  // The debug picture is drawn into each of these (zoomed hotspot rectangles).
  std::vector<EdgeRect> debugAreas;
  std::string debugPicture;
};

class MapWindows : public virtual WindowPrimitives {
 public:
  ~MapWindows() override = default;
  // A shown child of parent at 0,0 and 1 by 1.
  virtual WindowId createMap(WindowId /*parent*/, MapWindowEvents* /*events*/) { return 0; }
  // Decodes the map picture; its size, or nothing when the bytes are no picture of that format (the
  // window keeps what it had).
  virtual std::optional<MapSize> setMapPicture(WindowId /*window*/, const std::string& /*bytes*/,
                                               MapPictureFormat /*format*/) {
    return std::nullopt;
  }
  // Decodes the position icon, magenta (and a palette's first colour) transparent; false when the
  // bytes are no picture (the window then has no icon).
  virtual bool setMapIcon(WindowId /*window*/, const std::string& /*bytes*/, MapPictureFormat /*format*/) {
    return false;
  }
  // Drops every tile.
  virtual void clearTiles(WindowId /*window*/) {}
  // Makes one band of one tile (tile = row + 6 × column).
  virtual void makeTileBand(WindowId /*window*/, int /*tile*/, const TilePlan& /*plan*/, int /*band*/) {}
  // What is painted from now on; repaints.
  virtual void setView(WindowId /*window*/, const MapView& /*view*/) {}
  // The map is going: its window reports nothing more.
  virtual void forgetMap(WindowId /*window*/) {}
};

inline const Seam<MapWindows>::Name kMapWindowsSeam{"MapWindows", "kestrane/app/wx/ProgramWindows.cpp"};

inline MapWindows& mapWindows() { return Seam<MapWindows>::get(); }

using MapWindowsInstallation = Seam<MapWindows>::Installation;

}  // namespace kestrane
