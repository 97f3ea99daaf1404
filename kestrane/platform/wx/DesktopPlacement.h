#pragma once
// Whether the window manager has put a shown top-level window where it stays. Between the request
// to show it and the moment its frame is mapped, the window may stand where the manager took it in
// (the screen's corner) rather than where it is placed.
class wxWindow;

namespace kestrane::platform {

// True when `top`'s window is viewable on the display server (its frame mapped, so placed); false
// while it is not, or when the display is not an X11 one. Asks the display server.
bool placedByDesktop(const wxWindow& top);

}  // namespace kestrane::platform
