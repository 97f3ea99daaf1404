#pragma once
// Ending a window from inside one of its own events: GTK still delivers the rest of that event
// (and the release that follows a press) to the window, so it is hidden at once and destroyed once
// the event has returned.
class wxWindow;

namespace kestrane::platform {

void destroyAfterEvent(wxWindow* window);

}  // namespace kestrane::platform
