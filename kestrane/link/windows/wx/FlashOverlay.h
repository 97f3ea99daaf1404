#pragma once
// A short flash over a window, to show the user where it is: a translucent pop-up in the skin's
// accent colour that goes away by itself.
#include <wx/popupwin.h>
#include <wx/timer.h>

namespace kestrane {

class FlashOverlay : public wxPopupWindow {
 public:
  static constexpr int kMillis = 120;

  // Flashes over the window's place on the screen.
  static void over(wxWindow* window);

 private:
  explicit FlashOverlay(wxWindow* window);
  void onTimer(wxTimerEvent& event);

  wxTimer timer_;
};

}  // namespace kestrane
