#pragma once
// The main window's placement in the settings section "app". Until the initial placement is
// applied (the splash ends, or the server's end of setup, whichever comes first) settings
// changes do not move the window and its moves are not saved; after it, loading the settings
// places the window and every move or resize is saved.
#include <cstdint>

#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class MainWindowSide;

class AppSettingUser : public SettingUser {
 public:
  // minimum: the smallest size of the window (the skin's main form).
  AppSettingUser(MainWindowSide& window, skin::Size minimum);

  // When the settings were (re)loaded: the window goes where "app" says, maximized without it.
  void settingsChanged(std::uint32_t flags) override;
  // Writes the window's place into "app" (made when missing), as one change.
  void savePlacement();
  // The first call only: ends the pending state and places the window.
  void applyInitialPlacement();
  bool placementPending() const { return pending_; }

 private:
  MainWindowSide& window_;
  skin::Size minimum_;
  bool pending_ = true;
};

}  // namespace kestrane
