#pragma once
// The command input dialog's window on wx: a frameless tool window titled "Command Input" that
// floats over the main window (the application's top window), which the skin then draws; the
// main window is disabled while the dialog is open. Escape and Enter reach the dialog as the
// desktop's keys, whatever has the keyboard in the window.
#include "kestrane/dialogs/cmdinput/CommandInputWindows.h"

namespace kestrane {

class WxCommandInputWindows : public CommandInputWindows {
 public:
  skin::WindowId makeDialogWindow(int x, int y, int width, int height, std::function<void()> closeRequested,
                                  std::function<void(bool enter)> keyed) override;
  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override;
  skin::Point clientToScreen(skin::WindowId window, skin::Point client) override;
  void setMainWindowEnabled(bool enabled) override;
};

}  // namespace kestrane
