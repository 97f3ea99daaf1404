#pragma once
// Hands the display server's keyboard focus from a top-level window that is about to hide to the
// one where the player goes on typing, before the hiding is sent. Hidden first, the focus would
// fall back to nothing until the window manager gave it on, and the keys typed in between (the
// first letters of a command typed at once after Escape) reached no window of ours.
class wxWindow;

namespace kestrane::platform {

// When `going`'s top-level window has the keyboard and `to`'s is on the screen, gives the latter
// the display server's focus at once, in order with the requests that follow (the hiding). False
// when nothing was handed over: `going` had no keyboard to hand, `to` cannot take it, or the
// display is not an X11 one.
bool handKeyboardOver(const wxWindow* going, const wxWindow* to);

}  // namespace kestrane::platform
