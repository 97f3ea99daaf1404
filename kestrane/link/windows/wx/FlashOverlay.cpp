/*
 * Covers a window's screen rectangle with a translucent pop-up that shows itself on construction
 * and destroys itself when its one-shot timer fires, so the caller keeps no pointer.
 */
#include "kestrane/link/windows/wx/FlashOverlay.h"

namespace kestrane {

void FlashOverlay::over(wxWindow* window) {
  if (window == nullptr) return;
  new FlashOverlay(window);
}

FlashOverlay::FlashOverlay(wxWindow* window) : wxPopupWindow(wxGetTopLevelParent(window), wxBORDER_NONE), timer_(this) {
  SetBackgroundColour(wxColour(0x5f, 0xb3, 0xb3));
  SetTransparent(96);
  SetSize(window->GetScreenRect());
  Show();
  Bind(wxEVT_TIMER, &FlashOverlay::onTimer, this);
  timer_.StartOnce(kMillis);
}

void FlashOverlay::onTimer(wxTimerEvent& /*event*/) {
  Hide();
  Destroy();
}

}  // namespace kestrane
