/*
 * Maps a small window, gives it the input focus and counts its key presses. The constructor waits
 * for MapNotify before it asks for the focus, and for FocusIn before focused_ turns true.
 * presses() then drains the queued KeyPress events.
 */
#include "e2e/support/KeyProbe.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace kestrane::e2e {
namespace {

using namespace std::chrono_literals;

// Waits for an event of that type (selected by the mask) on the window.
bool probeEventCame(Display* display, Window window, long mask, int type) {
  const auto end = std::chrono::steady_clock::now() + 5000ms;
  XEvent event;
  while (std::chrono::steady_clock::now() < end) {
    // Events the mask selects leave the queue here even when their type is another one.
    while (XCheckWindowEvent(display, window, mask, &event))
      if (event.type == type) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace

KeyProbe::KeyProbe(::_XDisplay* display) : display_(display) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = KeyPressMask | StructureNotifyMask | FocusChangeMask;
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), 10, 10, 100, 100, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display_, window_);
  // X answers a focus request for a window that is not viewable with an error, so the mapping must
  // be seen first.
  if (!probeEventCame(display_, window_, StructureNotifyMask, MapNotify)) return;
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  focused_ = probeEventCame(display_, window_, FocusChangeMask, FocusIn);
}

KeyProbe::~KeyProbe() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

int KeyProbe::presses() {
  XSync(display_, False);
  XEvent event;
  int count = 0;
  while (XCheckWindowEvent(display_, window_, KeyPressMask, &event)) ++count;
  return count;
}

}  // namespace kestrane::e2e
