#pragma once
// The map that a dialog's "map" control holds, and what the server's "mapInfo" tag tells it. The
// map window lives above the dialogs; the program installs its maker here. Without one a "map"
// control is an empty surface and "mapInfo" reaches nothing.
#include <memory>
#include <optional>
#include <string>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

struct DynamicControl;

// The attributes of one "mapInfo" element (each only when present).
struct MapInfo {
  std::optional<std::string> pos, zoom, zoomBy, icon, center, drag, debug;
};

class DialogMap {
 public:
  virtual ~DialogMap() = default;
  // The map's window, which fills the control's window.
  virtual skin::WindowId window() const = 0;
  // Applies what a "mapInfo" element says.
  virtual void apply(const MapInfo& info) = 0;
};

class MapControls {
 public:
  virtual ~MapControls() = default;
  // The map of a "map" control, its window a child of parent (the control's window) that fills
  // it; null when there is no map window.
  virtual std::unique_ptr<DialogMap> create(DynamicControl& /*control*/, skin::WindowId /*parent*/,
                                            const std::string& /*mapId*/, const std::string& /*picture*/) {
    return nullptr;
  }
};

inline const Seam<MapControls>::Name kMapControlsSeam{"MapControls", "kestrane/app/wx/ProgramWindows.cpp"};

// The maker installed now (the built-in one, which makes no maps, while none is).
inline MapControls& mapControls() { return Seam<MapControls>::get(); }

using MapControlsInstallation = Seam<MapControls>::Installation;

}  // namespace kestrane
