#pragma once
// The window side of the record panel: the program installs one that makes real pop-up
// windows; without one (headless) the panel is not shown, and recording works all the same.
#include <memory>

#include "kestrane/core/ui/WindowPlacement.h"
#include "kestrane/platform/Seam.h"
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

inline const Seam<RecordPanelWindows>::Name kRecordPanelWindowsSeam{"RecordPanelWindows",
                                                                    "kestrane/app/wx/ProgramWindows.cpp"};

// The windows installed now (the built-in ones, which make none, while none are).
inline RecordPanelWindows& recordPanelWindows() { return Seam<RecordPanelWindows>::get(); }

// Installs windows for its lifetime; the ones it replaced are back when it ends.
using RecordPanelWindowsInstallation = Seam<RecordPanelWindows>::Installation;

}  // namespace kestrane
