#pragma once
// The quick-button strip on wx. The program makes one WxQuickButton right after the bottom bar's
// window: it installs the wx window side and makes the strip, a plain child window of the bottom
// bar at (4, 4) that the skin draws as its "QuickButton" form. The current quick bar
// (QuickButton::instance().currentBar()) is for the main window's layout to place. Ending the
// WxQuickButton destroys the strip.
#include "kestrane/dialogs/dynamic/QuickButtonWindows.h"

class wxWindow;

namespace kestrane {

class QuickButton;

class WxQuickButtonWindows : public QuickButtonWindows {
 public:
  skin::WindowId makeStrip(skin::WindowId parent, int x, int y, int width, int height) override;
  void showStrip(skin::WindowId strip, bool shown) override;
  bool stripShown(skin::WindowId strip) const override;
  skin::Point cursorPosition() const override;
};

class WxQuickButton {
 public:
  explicit WxQuickButton(wxWindow* bottomBar);
  ~WxQuickButton();
  WxQuickButton(const WxQuickButton&) = delete;
  WxQuickButton& operator=(const WxQuickButton&) = delete;

  QuickButton& strip();

 private:
  QuickButtonWindowsInstallation installation_;
};

}  // namespace kestrane
