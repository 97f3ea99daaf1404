#pragma once
// Map windows on wx: a window that fills its control's surface and draws the map picture (scaled
// to the window until the zoomed tiles are made, then the tiles), the position icon and the
// debug overlay, only where the paint asks for; it reports the mouse to its map, shows the
// tooltip of the hotspot under the pointer and our own drag cursors. Tiles are resampled by hand,
// a band at a time, each band kept as a bitmap of its own so that no step converts a whole tile.
// Maps showing the same picture share one decoded copy, held at its own size (the map zooms into
// it) through the program's budget of decoded pictures: a picture beyond it is refused (with a
// debug line), as the maps players see are a few hundred pixels a side.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "kestrane/core/ui/wx/WxPictureBudget.h"
#include "kestrane/core/ui/wx/WxWindowPrimitives.h"
#include "kestrane/dialogs/map/MapWindows.h"

class wxImage;

namespace kestrane {

class WxMapPanel;

class WxMapWindows : public MapWindows, public WxWindowPrimitives {
 public:
  explicit WxMapWindows(std::shared_ptr<WxPictureBudget> budget = std::make_shared<WxPictureBudget>());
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
  // The decoded picture (or icon) of the bytes, shared with the maps already showing it, or null
  // when it is no picture of the format or the budget has no room for it (counting as free what
  // it replaces when no other map shows that).
  std::shared_ptr<const wxImage> sharedPicture(const std::string& bytes, MapPictureFormat format, bool icon,
                                               const std::shared_ptr<const wxImage>& replaced);

  std::unordered_map<WindowId, WxMapPanel*> panels_;
  std::shared_ptr<WxPictureBudget> budget_;
  // Lets panels that outlive this side (the toolkit destroys them later) see that it is gone.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kestrane
