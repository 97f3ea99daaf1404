#include "kestrane/link/windows/WindowsState.h"

#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void WindowsState::tearDown() {
  // Frames and the placeholder are content windows' and frames' of their own: they go while this
  // is still the state they leave.
  FloatFrame::deleteAll();
  floating.dropPlaceholder.reset();
  if (floating.autoHideTimer != 0) platform::Services::instance().timers().stopTimer(floating.autoHideTimer);
  floating.autoHideTimer = 0;
  PanelFrame::releaseShared();
}

}  // namespace kestrane
