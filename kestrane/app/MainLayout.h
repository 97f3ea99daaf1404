#pragma once
// The main window's layout as it runs: the float area, the bottom bar, the two panel groups, the
// current quick bar and the status bar put where computeMainLayout says, for the skin's client
// area of the moment. One per program; the current quick bar is the quick-button strip's.
#include <functional>

#include "kestrane/app/GlobalLayout.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {

class DynamicDialog;
class SkinElement;

class MainLayout {
 public:
  // The bottom bar's window over the skin's "BottomBar"; nothing is laid out without one.
  void setBottomBar(SkinElement* bottomBar);
  SkinElement* bottomBar() const { return bottomBar_; }
  WindowId bottomBarWindow() const;

  // The quick bar shown beside the quick-button strip: the strip's current bar while the strip
  // shows, or null.
  static DynamicDialog* quickBar();

  // Lays the command input out in the bottom bar after each layout.
  void setCommandInputLayout(std::function<void()> layout) { commandInputLayout_ = std::move(layout); }

  // GlobalLayout: everything placed for the skin's client area now.
  void run();
  const MainLayoutResult& last() const { return last_; }

 private:
  SkinElement* bottomBar_ = nullptr;
  int bottomHeight_ = 0;
  int compassWidth_ = 0;
  std::function<void()> commandInputLayout_;
  MainLayoutResult last_;
};

}  // namespace kestrane
