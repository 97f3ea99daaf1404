#pragma once
// The window side of the record panel: the program installs one that makes real pop-up
// windows; without one (headless) the panel is not shown, and recording works all the same.
#include <memory>

#include "kestrane/core/ui/WindowPlacement.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class RecordPanelWindows {
 public:
  virtual ~RecordPanelWindows() = default;
  // A visible pop-up window titled "Scripts" at x, y (screen) of that size; 0 when none.
  virtual skin::WindowId makePanelWindow(int /*x*/, int /*y*/, int /*width*/, int /*height*/) { return 0; }
  // The main window's rectangle and its monitor's work area; false while there is none.
  virtual bool mainWindowPlacement(ScreenRect& /*mainWindow*/, ScreenRect& /*workArea*/) { return false; }
};

// The windows installed now (the built-in ones, which make none, while none are).
RecordPanelWindows& recordPanelWindows();

// Installs windows for its lifetime; the ones it replaced are back when it ends.
class RecordPanelWindowsInstallation {
 public:
  explicit RecordPanelWindowsInstallation(std::shared_ptr<RecordPanelWindows> windows);
  ~RecordPanelWindowsInstallation();
  RecordPanelWindowsInstallation(const RecordPanelWindowsInstallation&) = delete;
  RecordPanelWindowsInstallation& operator=(const RecordPanelWindowsInstallation&) = delete;

 private:
  std::shared_ptr<RecordPanelWindows> replaced_;
};

}  // namespace kestrane
