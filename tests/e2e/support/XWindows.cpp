#include "e2e/support/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace kestrane::e2e {

XWindows::XWindows() : display_(XOpenDisplay(nullptr)) {}

XWindows::~XWindows() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::string XWindows::titleOf(unsigned long window) {
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* plain = nullptr;
  if (XFetchName(display_, window, &plain) != 0 && plain != nullptr) {
    title = plain;
    XFree(plain);
  }
  return title;
}

std::optional<unsigned long> XWindows::search(unsigned long parent, const std::string& title, int depth) {
  Window root = 0, parentOut = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, parent, &root, &parentOut, &children, &count) == 0) return std::nullopt;
  std::optional<unsigned long> found;
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (titleOf(children[i]) == title) {
      found = children[i];
    } else if (depth > 0) {
      found = search(children[i], title, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<unsigned long> XWindows::findWindow(const std::string& title) {
  if (display_ == nullptr) return std::nullopt;
  XSync(display_, False);
  // Under a window manager the program's windows sit one level down, in its frames.
  return search(DefaultRootWindow(display_), title, 1);
}

std::optional<unsigned long> XWindows::waitForWindow(const std::string& title, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (auto window = findWindow(title)) return window;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

ScreenBox XWindows::box(unsigned long window) {
  XWindowAttributes attributes;
  if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::optional<unsigned long> XWindows::pixel(int x, int y) {
  if (display_ == nullptr) return std::nullopt;
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, root, &attributes);
  if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) return std::nullopt;
  XImage* image = XGetImage(display_, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  const unsigned long value = XGetPixel(image, 0, 0);
  const unsigned long rgb =
      ((value & image->red_mask) >> 16 << 16) | ((value & image->green_mask) >> 8 << 8) | (value & image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

void XWindows::requestClose(unsigned long window) {
  if (display_ == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace kestrane::e2e
