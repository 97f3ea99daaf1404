#pragma once
// Map windows on wx: a window that fills its control's surface and draws the map picture (scaled
// to the window until the zoomed tiles are made, then the tiles), the position icon and the
// debug overlay, only where the paint asks for; it reports the mouse to its map, shows the
// tooltip of the hotspot under the pointer and our own drag cursors. Tiles are resampled by hand,
// a band at a time, each band kept as a bitmap of its own so that no step converts a whole tile.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "kestrane/core/ui/wx/WxWindowPrimitives.h"
#include "kestrane/dialogs/map/MapWindows.h"

class wxImage;

namespace kestrane {

class WxMapPanel;

class WxMapWindows : public MapWindows, public WxWindowPrimitives {
 public:
  WxMapWindows();
  ~WxMapWindows() override;
  WxMapWindows(const WxMapWindows&) = delete;
  WxMapWindows& operator=(const WxMapWindows&) = delete;

  WindowId createMap(WindowId parent, MapWindowEvents* events) override;
  std::optional<MapSize> setMapPicture(WindowId window, const std::string& bytes, MapPictureFormat format) override;
  bool setMapIcon(WindowId window, const std::string& bytes, MapPictureFormat format) override;
  void clearTiles(WindowId window) override;
  void makeTileBand(WindowId window, int tile, const TilePlan& plan, int band) override;
  void setView(WindowId window, const MapView& view) override;
  void forgetMap(WindowId window) override;

  // The panel of a live map window, or null.
  WxMapPanel* panel(WindowId window) const;

  // One band of a tile resampled (bilinear) from the picture, as makeTileBand makes it.
  static wxImage resampleBand(const wxImage& picture, const TilePlan& plan, int band);

 private:
  friend class WxMapPanel;
  std::unordered_map<WindowId, WxMapPanel*> panels_;
  // Lets panels that outlive this side (the toolkit destroys them later) see that it is gone.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kestrane
