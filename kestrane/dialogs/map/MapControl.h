#pragma once
// The map a dialog's "map" control holds: a picture of an area of the world from the portal, the
// clickable hotspots of its image map, a position icon, zoom, dragging to scroll the dialog and a
// small menu. The server steers it through "mapInfo". Platform-free: its window is made through
// MapWindows, which paints what the map tells it and reports the mouse; the decisions (hotspots,
// hit tests, zoom, tiles) are in MapHotspot, MapGeometry and MapTiles.
//
// A map lives as long as its control. Its three downloads may arrive in any order: the hotspot file
// applies a location asked for before it, the picture a zoom asked for before it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/MapControls.h"
#include "kestrane/dialogs/map/MapHotspot.h"
#include "kestrane/dialogs/map/MapTiles.h"
#include "kestrane/dialogs/map/MapWindows.h"
#include "kestrane/platform/Clock.h"

namespace kestrane {

class MapURLReader;
class SkinElement;
struct DynamicControl;

class MapControl : public DialogMap, public MenuCallbackInterface, public MapWindowEvents {
 public:
  static constexpr int kFirstTileMillis = 500;
  static constexpr int kNextTileMillis = 1;
  static constexpr int kMenuConfigure = 1;
  static constexpr int kMenuCloseWindow = 2;

  // Makes the map window on parent and asks for the hotspot file, then the picture.
  MapControl(DynamicControl& owner, WindowId parent, const std::string& mapId, const std::string& imageName);
  ~MapControl() override;
  MapControl(const MapControl&) = delete;
  MapControl& operator=(const MapControl&) = delete;

  // --- DialogMap
  WindowId window() const override { return window_; }
  void apply(const MapInfo& info) override;

  // --- what "mapInfo" steers
  void setIcon(const std::string& name);
  void gotoLocation(const std::string& location, bool keepScroll);
  // Zooms below 1 and above the maximum are ignored.
  void setZoom(int zoom, bool force, bool makeDefault);

  // --- downloads
  void decodeImage(const std::string& data, const std::string& url, const std::string& contentType);
  void parseHotspots(const std::string& text);

  // --- tiles, menu
  void renderNextTile();
  void showMenu(skin::Point screen);
  void onMenuCommand(int itemId) override;

  // --- MapWindowEvents
  WindowCursor onPointer(skin::Point point, bool click) override;
  void onDragTo(skin::Point screen) override;
  void onLeftUp() override;
  void onMiddleDown() override;
  void onRightUp(skin::Point screen) override;
  void onWheel(int delta) override;
  std::string tooltipAt(skin::Point point) override;
  void onFrameFailed() override;

  // --- state, as tests read it
  int zoom() const { return zoom_; }
  int defaultZoom() const { return defaultZoom_; }
  int maximumZoom() const { return maximumZoom_; }
  int zoomStep() const { return zoomStep_; }
  bool dragAllowed() const { return dragAllowed_; }
  bool centreOnLocation() const { return centreOnLocation_; }
  bool debug() const { return debug_; }
  bool dragging() const { return dragging_; }
  bool hasPicture() const { return hasPicture_; }
  bool hasIcon() const { return hasIcon_; }
  bool tilesReady() const { return rendered_; }
  bool tileDone(int tile) const { return schedule_.tileDone(tile); }
  MapSize pictureSize() const { return picture_; }
  MapPoint position() const { return position_; }
  const std::string& location() const { return location_; }
  const std::vector<MapHotspot>& hotspots() const { return hotspots_; }
  const std::string& hotspotUrl() const { return hotspotUrl_; }
  const std::string& imageUrl() const { return imageUrl_; }
  const std::string& iconUrl() const { return iconUrl_; }
  SkinElement* loadingElement() const { return loading_; }

  // Where the debug overlay's picture is read from: $KESTRANE_MAP_DEBUG_PICTURE, else
  // "map_debug.jpg" in the user's configuration folder.
  static std::string debugPicturePath();

 private:
  // Holds the dialog while the map acts on an event of its own (null when the dialog is closed).
  std::unique_ptr<DynamicDialog::EventScope> holdDialog();
  // Steps 5 to 12 of a zoom change: sizes now, then layout and tiles once the zooms of this turn
  // are in (a flood of zooms lays the dialog out once, not once each).
  void applyZoom();
  void layoutForZoom();
  void centreOn(int x, int y);
  void scrollDialogBy(int dx, int dy);
  void restartTiles();
  void setTileTimer(int millis);
  void stopTileTimer();
  void releaseLoading();
  void updateView();

  DynamicControl& owner_;
  WindowId window_ = 0;
  std::unique_ptr<MapURLReader> hotspotReader_, imageReader_, iconReader_;
  std::string mapId_;
  std::string hotspotUrl_, imageUrl_, iconUrl_, iconName_;
  bool hasPicture_ = false;
  bool hasIcon_ = false;
  MapSize picture_;
  int zoom_ = 100;
  int defaultZoom_ = 100;
  int maximumZoom_ = 2147483647;
  int zoomStep_ = 10;
  MapPoint position_;
  skin::Point dragStart_;
  bool dragging_ = false;
  bool dragAllowed_ = true;
  bool centreOnLocation_ = true;
  bool debug_ = false;
  std::vector<MapHotspot> hotspots_;
  std::string location_;
  TileSchedule schedule_;
  bool rendered_ = false;
  platform::TimerService::TimerId tileTimer_ = 0;
  platform::TimerService::TimerId zoomTimer_ = 0;  // a layout for the zoom is due
  int tileTimerMillis_ = 0;
  SkinElement* loading_ = nullptr;
};

// The maker the program installs into the dialogs' MapControls seam.
class MapControlMaker : public MapControls {
 public:
  std::unique_ptr<DialogMap> create(DynamicControl& control, skin::WindowId parent, const std::string& mapId,
                                    const std::string& picture) override;
};

}  // namespace kestrane
