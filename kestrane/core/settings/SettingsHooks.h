#pragma once
// What the settings store asks of parts above it while it loads and applies the settings: the
// screen's width, and the macros button (the skin's toggles are SkinObjects, the
// server's command list file is CommandListHooks).
// Each is a seam of its own, installed by the one part that serves it; the defaults do nothing,
// so that the store works headless and before the windows exist. The parts that only follow the
// settings (highlights, macro keys, the text windows' options) are SettingUsers that read their
// own sections when the settings change.
#include <optional>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ScreenInfo {
 public:
  virtual ~ScreenInfo() = default;
  // Width of the primary screen in pixels, when known; below 1024 the low-resolution window
  // layout is used.
  virtual std::optional<int> primaryScreenWidth() { return std::nullopt; }
};

inline const Seam<ScreenInfo>::Name kScreenInfoSeam{"ScreenInfo", "kestrane/app/wx/ProgramWindows.cpp"};
inline ScreenInfo& screenInfo() { return Seam<ScreenInfo>::get(); }
using ScreenInfoInstallation = Seam<ScreenInfo>::Installation;

// The macros button of the main window: made (with its label from the settings) once the
// settings are active. The macros dialogs install it.
class MacrosButtonHooks {
 public:
  virtual ~MacrosButtonHooks() = default;
  virtual void ensure() {}
};

inline const Seam<MacrosButtonHooks>::Name kMacrosButtonSeam{"MacrosButton", "kestrane/app/wx/ProgramWindows.cpp"};
inline MacrosButtonHooks& macrosButton() { return Seam<MacrosButtonHooks>::get(); }
using MacrosButtonInstallation = Seam<MacrosButtonHooks>::Installation;

}  // namespace kestrane
