#pragma once
// The record panel's window on wx: a frameless tool window titled "Scripts" that floats over the
// main window (the application's top window), which the skin then draws.
#include "kestrane/automation/recording/RecordPanelWindows.h"

namespace kestrane {

class WxRecordPanelWindows : public RecordPanelWindows {
 public:
  skin::WindowId makePanelWindow(int x, int y, int width, int height) override;
  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override;
};

}  // namespace kestrane
