#pragma once
// Test double for the map's window side: the map window is the control's own surface of the
// dialogs' fake windows (which the real map window fills), with what the map asked it to show. A
// picture "decodes" when its bytes are "PICTURE w h" (any format), an icon when they start with
// "ICON". The mouse reaches the map through the helpers at the end, as the real window side
// reports it.
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "kestrane/dialogs/map/MapWindows.h"
#include "support/kestrane/dialogs/dynamic/FakeDialogWindows.h"

namespace kestrane::test {

class FakeMapWindows : public MapWindows {
 public:
  struct Map {
    MapWindowEvents* events = nullptr;
    std::optional<MapSize> picture;
    bool icon = false;
    std::set<int> tiles;  // tiles of which a band was made since the last clear
    int bandsMade = 0;
    MapView view;
    int views = 0;
  };

  explicit FakeMapWindows(FakeDialogWindows& dialogs) : dialogs_(dialogs) {}

  WindowId createMap(WindowId parent, MapWindowEvents* events) override {
    if (!dialogs_.exists(parent)) return 0;
    maps[parent].events = events;
    return parent;
  }
  std::optional<MapSize> setMapPicture(WindowId window, const std::string& bytes, MapPictureFormat) override {
    int w = 0;
    int h = 0;
    if (!maps.count(window) || std::sscanf(bytes.c_str(), "PICTURE %d %d", &w, &h) != 2) return std::nullopt;
    maps[window].picture = MapSize{w, h};
    return MapSize{w, h};
  }
  bool setMapIcon(WindowId window, const std::string& bytes, MapPictureFormat) override {
    if (!maps.count(window)) return false;
    maps[window].icon = bytes.starts_with("ICON");
    return maps[window].icon;
  }
  void clearTiles(WindowId window) override { maps[window].tiles.clear(); }
  void makeTileBand(WindowId window, int tile, const TilePlan&, int) override {
    maps[window].tiles.insert(tile);
    ++maps[window].bandsMade;
  }
  void setView(WindowId window, const MapView& view) override {
    maps[window].view = view;
    ++maps[window].views;
  }

  // The primitives are the dialogs' (the map window is one of their surfaces).
  EdgeRect rect(WindowId window) const override { return dialogs_.rect(window); }
  EdgeRect screenRect(WindowId window) const override { return dialogs_.screenRect(window); }
  void refresh(WindowId window) override { dialogs_.refresh(window); }
  void captureMouse(WindowId window) override { dialogs_.captureMouse(window); }
  void releaseMouse(WindowId window) override { dialogs_.releaseMouse(window); }
  bool hasCapture(WindowId window) const override { return dialogs_.hasCapture(window); }
  skin::Point cursorPosition() const override { return dialogs_.cursorPosition(); }

  // --- the mouse, as the real side reports it (points in the map window)
  WindowCursor pointer(WindowId window, skin::Point point) { return maps.at(window).events->onPointer(point, false); }
  WindowCursor press(WindowId window, skin::Point point) { return maps.at(window).events->onPointer(point, true); }
  void dragTo(WindowId window, skin::Point screen) {
    dialogs_.setCursorPosition(screen);
    maps.at(window).events->onDragTo(screen);
  }
  void leftUp(WindowId window) { maps.at(window).events->onLeftUp(); }
  void middleDown(WindowId window) { maps.at(window).events->onMiddleDown(); }
  void rightUp(WindowId window, skin::Point screen) { maps.at(window).events->onRightUp(screen); }
  void wheel(WindowId window, int delta) { maps.at(window).events->onWheel(delta); }
  std::string tooltip(WindowId window, skin::Point point) { return maps.at(window).events->tooltipAt(point); }

  std::map<WindowId, Map> maps;

 private:
  FakeDialogWindows& dialogs_;
};

}  // namespace kestrane::test
