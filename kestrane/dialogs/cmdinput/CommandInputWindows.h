#pragma once
// The window side of the command input dialog: the program installs one that makes a real pop-up
// window and can disable the main window while the dialog is open; without one (headless) there
// is no dialog.
#include <functional>
#include <memory>

#include "kestrane/core/ui/WindowPlacement.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class CommandInputWindows {
 public:
  virtual ~CommandInputWindows() = default;
  // A visible pop-up window titled "Command Input" at x, y (screen) of that size, owned by the
  // main window; closeRequested runs when the desktop asks to close it, keyed when Enter (true)
  // or Escape (false) goes down in it. 0 when none can be had.
  virtual skin::WindowId makeDialogWindow(int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                          std::function<void()> /*closeRequested*/,
                                          std::function<void(bool enter)> /*keyed*/) {
    return 0;
  }
  // The main window's rectangle and its monitor's work area; false while there is none.
  virtual bool mainWindowPlacement(ScreenRect& /*mainWindow*/, ScreenRect& /*workArea*/) { return false; }
  // A point of the window's client area on the screen.
  virtual skin::Point clientToScreen(skin::WindowId /*window*/, skin::Point client) { return client; }
  // The dialog is modal: the main window takes no input while it is open.
  virtual void setMainWindowEnabled(bool /*enabled*/) {}
};

inline const Seam<CommandInputWindows>::Name kCommandInputWindowsSeam{"CommandInputWindows",
                                                                      "kestrane/app/wx/ProgramWindows.cpp"};

inline CommandInputWindows& commandInputWindows() { return Seam<CommandInputWindows>::get(); }

using CommandInputWindowsInstallation = Seam<CommandInputWindows>::Installation;

}  // namespace kestrane
