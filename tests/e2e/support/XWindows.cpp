/*
 * Looks at the desktop from outside the program, through one X connection: it finds windows by
 * title, reads pixels and window manager properties, and asks for changes as a pager or title bar
 * would. Requests to the window manager are only messages, so their effect comes later and has to
 * be watched for with the queries. Failures come back as empty results, because X errors are
 * swallowed by a handler installed with the connection. Property reads go through longsOf and
 * messages to the window manager through sendToRoot, while the pixel readers work on images of the
 * root window, that is, on what is really visible.
 */
#include "e2e/support/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace kestrane::e2e {
namespace {

// Xlib's default handler ends the process on an error. A window can vanish between being listed
// and being asked about, so errors are dropped here and the failed call's return value tells
// instead.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// A property of 32-bit items (Xlib hands them over as longs).
std::vector<long> longsOf(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  // The length counts 32-bit units, so at most 1024 items are read. A missing property or one of
  // another type leaves the list empty.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    // Each item fills a whole long even where a long has 64 bits, hence the cast to long and not
    // to a 32-bit type.
    if (format == 32) items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
  }
  return items;
}

}  // namespace

std::string toString(const ScreenBox& box) {
  return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) + "x" +
         std::to_string(box.height);
}

// An empty name lets Xlib take the display from the DISPLAY variable. If opening fails display_
// stays null, which findWindow, box and screen, among others, test before use. The error handler
// is set for the whole process, not for this connection alone.
XWindows::XWindows(const std::string& displayName)
    : display_(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str())) {
  XSetErrorHandler(ignoreXErrors);
}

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
  // The UTF-8 title is preferred, up to 1024 units of 4 bytes; a window without that property
  // falls through to the older WM_NAME, read by XFetchName.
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

// Goes through the viewable children of parent and, while depth is above 0, through theirs. Each
// child's own title is tried before its children. The caller must have checked display_.
std::optional<unsigned long> XWindows::search(unsigned long parent, const std::string& title, int depth) {
  Window root = 0, parentOut = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, parent, &root, &parentOut, &children, &count) == 0) return std::nullopt;
  std::optional<unsigned long> found;
  // XQueryTree lists children from bottom to top, so counting down finds the topmost of several
  // windows with one title. With 3 children i runs 2, 1, 0; with none the body never runs.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes;
    // A window that went away since the listing fails here and is passed over. Hidden windows are
    // skipped together with what is inside them.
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
  // Waits until the server has handled what this connection sent before, so that the tree is read
  // after it.
  XSync(display_, False);
  // Under a window manager the program's windows sit one level down, in its frames.
  return search(DefaultRootWindow(display_), title, 1);
}

std::optional<unsigned long> XWindows::waitForWindow(const std::string& title, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (auto window = findWindow(title)) return window;
    // The clock is read after the search, so even a patience of zero looks once.
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

ScreenBox XWindows::box(unsigned long window) {
  XWindowAttributes attributes;
  if (display_ == nullptr || XGetWindowAttributes(display_, window, &attributes) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a window manager's frame;
  // translating the window's own 0,0 to the root gives the place on the screen.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::optional<unsigned long> XWindows::pixel(int x, int y) {
  if (display_ == nullptr) return std::nullopt;
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, root, &attributes);
  // XGetImage fails for a point outside the root window, so such points are answered beforehand.
  if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) return std::nullopt;
  XImage* image = XGetImage(display_, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  const unsigned long value = XGetPixel(image, 0, 0);
  // Keeps the three colors and drops the other bits, such as a padding byte: 0xFF336699 becomes
  // 0x336699. This takes a visual with red, green and blue in 8 bits each, blue lowest.
  const unsigned long rgb =
      ((value & image->red_mask) >> 16 << 16) | ((value & image->green_mask) >> 8 << 8) | (value & image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

// Folds the raw pixels, row by row, into one number, to tell whether an area has changed without
// keeping its picture. The result depends on the order of the pixels, and only equality of two
// digests means anything.
std::optional<std::size_t> XWindows::digest(const ScreenBox& box) {
  // The box has to lie wholly on the screen; unlike in showsColor, nothing is clipped.
  if (display_ == nullptr || box.width <= 0 || box.height <= 0 || !screen().contains(box)) return std::nullopt;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  std::size_t hash = 1469598103934665603ULL;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ULL;
  XDestroyImage(image);
  return hash;
}

std::optional<unsigned long> XWindows::soleColor(const ScreenBox& box) {
  if (display_ == nullptr || box.width <= 0 || box.height <= 0 || !screen().contains(box)) return std::nullopt;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  // Raw values are enough for the comparison, as all pixels come from one image; only the answer
  // is turned into RGB. The loops stop at the first pixel that differs.
  const unsigned long first = XGetPixel(image, 0, 0);
  bool same = true;
  for (int y = 0; y < box.height && same; ++y)
    for (int x = 0; x < box.width && same; ++x) same = XGetPixel(image, x, y) == first;
  // Done before the image is destroyed, since the masks belong to it.
  const unsigned long rgb =
      ((first & image->red_mask) >> 16 << 16) | ((first & image->green_mask) >> 8 << 8) | (first & image->blue_mask);
  XDestroyImage(image);
  if (!same) return std::nullopt;
  return rgb;
}

// True as soon as one pixel in the visible part of the box is within the tolerance in all three
// channels.
bool XWindows::showsColor(const ScreenBox& wanted, unsigned long rgb, int tolerance) {
  if (display_ == nullptr) return false;
  // Only what lies on the screen can be read.
  const ScreenBox whole = screen();
  ScreenBox box;
  box.x = std::max(wanted.x, whole.x);
  box.y = std::max(wanted.y, whole.y);
  // The width is measured from the clipped left edge: a box from x -10 with right() at 20 becomes
  // x 0 and width 20. A box wholly off the screen ends with a width or height of 0 or less and is
  // refused below.
  box.width = std::min(wanted.right(), whole.right()) - box.x;
  box.height = std::min(wanted.bottom(), whole.bottom()) - box.y;
  if (box.width <= 0 || box.height <= 0) return false;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), box.x, box.y, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const auto near = [&](unsigned long value, int shift) {
    // Signed values, so that the difference may go below zero. With a tolerance of 8, 0x80 matches
    // 0x88 but not 0x89.
    const int a = static_cast<int>((value >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
    return a - b <= tolerance && b - a <= tolerance;
  };
  bool found = false;
  for (int y = 0; y < box.height && !found; ++y) {
    for (int x = 0; x < box.width && !found; ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      const unsigned long shown = ((value & image->red_mask) >> 16 << 16) | ((value & image->green_mask) >> 8 << 8) |
                                  (value & image->blue_mask);
      found = near(shown, 16) && near(shown, 8) && near(shown, 0);
    }
  }
  XDestroyImage(image);
  return found;
}

ScreenBox XWindows::screen() {
  if (display_ == nullptr) return {};
  return {0, 0, DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

ScreenBox XWindows::workArea() {
  if (display_ == nullptr) return {};
  const Window root = DefaultRootWindow(display_);
  const std::vector<long> desktop = longsOf(display_, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  const std::vector<long> areas = longsOf(display_, root, "_NET_WORKAREA", XA_CARDINAL);
  // The property holds four numbers per desktop: desktop 2 starts at index 8 and needs 12 items.
  // Where the window manager gives no area for the current desktop, the whole screen is the
  // answer.
  const std::size_t at = 4 * static_cast<std::size_t>(desktop.empty() ? 0 : desktop[0]);
  if (areas.size() < at + 4) return screen();
  return {static_cast<int>(areas[at]), static_cast<int>(areas[at + 1]), static_cast<int>(areas[at + 2]),
          static_cast<int>(areas[at + 3])};
}

// Sends a client message about window to the root, where the window manager listens. The five
// values mean what the given message type says they mean.
void XWindows::sendToRoot(unsigned long window, const char* message, long a, long b, long c, long d, long e) {
  if (display_ == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, message, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  event.xclient.data.l[3] = d;
  event.xclient.data.l[4] = e;
  // These two event masks are the ones a window manager selects on the root; with them the message
  // reaches it.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // No reply is waited for, so without the flush the message could stay in Xlib's buffer.
  XFlush(display_);
}

void XWindows::requestMaximize(unsigned long window, bool maximized) {
  if (display_ == nullptr) return;
  // 2: the request comes from the user's side (a pager or a title-bar button), not the program.
  sendToRoot(window, "_NET_WM_STATE", maximized ? 1 : 0,
             static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
             static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2, 0);
}

void XWindows::requestMoveResize(unsigned long window, const ScreenBox& box) {
  // Static gravity: the place is the client area's; bits 8 to 11 say x, y, width and height are
  // given, bit 13 that the user asks.
  const long flags = StaticGravity | (0xF << 8) | (2 << 12);
  // The flags come to 0x2F0A: 0xA for static gravity, 0xF00 for the four given values, 0x2000 for
  // the source.
  sendToRoot(window, "_NET_MOVERESIZE_WINDOW", flags, box.x, box.y, box.width, box.height);
}

// Both directions must be set; a window stretched only in height or only in width does not count.
bool XWindows::maximized(unsigned long window) {
  if (display_ == nullptr) return false;
  const std::vector<long> states = longsOf(display_, window, "_NET_WM_STATE", XA_ATOM);
  const long vertical = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  const long horizontal = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  bool v = false, h = false;
  for (long state : states) {
    v = v || state == vertical;
    h = h || state == horizontal;
  }
  return v && h;
}

std::optional<unsigned long> XWindows::activeWindow() {
  if (display_ == nullptr) return std::nullopt;
  const std::vector<long> active = longsOf(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // The window manager may write 0 when no window is active, which is the same answer as no
  // property.
  if (active.empty() || active[0] == 0) return std::nullopt;
  return static_cast<unsigned long>(active[0]);
}

// Looks only at direct children of the root, where toolkits put menus: such windows bypass the
// window manager and get no frame.
bool XWindows::menuShown() {
  if (display_ == nullptr) return false;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return false;
  const std::vector<long> menuTypes = {
      static_cast<long>(XInternAtom(display_, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False)),
      static_cast<long>(XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False))};
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    // A window may list several types, the preferred one first; a menu type at any place in the
    // list counts.
    for (long type : longsOf(display_, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM))
      if (std::find(menuTypes.begin(), menuTypes.end(), type) != menuTypes.end()) shown = true;
  }
  if (children != nullptr) XFree(children);
  return shown;
}

bool XWindows::stackedAbove(unsigned long upper, unsigned long lower) {
  if (display_ == nullptr) return false;
  // Bottom to top.
  const std::vector<long> order =
      longsOf(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  const auto at = [&](unsigned long window) {
    return std::find(order.begin(), order.end(), static_cast<long>(window));
  };
  // A later place in the list is higher: in 5, 9, 7 window 7 is above 9. Both must be found first,
  // or a missing upper, being at end(), would compare as above everything.
  return at(upper) != order.end() && at(lower) != order.end() && at(upper) > at(lower);
}

// Works as menuShown does, with the tooltip type: a viewable direct child of the root that carries
// it is enough.
bool XWindows::toolTipShown() {
  if (display_ == nullptr) return false;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return false;
  const long tooltip = static_cast<long>(XInternAtom(display_, "_NET_WM_WINDOW_TYPE_TOOLTIP", False));
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    const std::vector<long> types = longsOf(display_, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM);
    shown = std::find(types.begin(), types.end(), tooltip) != types.end();
  }
  if (children != nullptr) XFree(children);
  return shown;
}

std::string XWindows::pointerShape() {
  if (display_ == nullptr) return {};
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (image == nullptr) return {};
  // The name is copied before the image is freed. A cursor without a name gives an empty string,
  // just as a failed request does.
  std::string name = image->name != nullptr ? image->name : "";
  XFree(image);
  return name;
}

// Plays the receiving side of an X selection transfer: waits for an owner, asks it to write the
// text as UTF-8 into a property of a window made for this, and reads it there.
std::optional<std::string> XWindows::selectionText(const std::string& selection, std::chrono::milliseconds patience) {
  if (display_ == nullptr) return std::nullopt;
  const Atom which = XInternAtom(display_, selection.c_str(), False);
  // One deadline covers both waits, so time spent waiting for an owner is taken from the time left
  // for its answer.
  const auto end = std::chrono::steady_clock::now() + patience;
  // The program takes the selection once it has handled the keys or the drag that made it.
  while (XGetSelectionOwner(display_, which) == None) {
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Never mapped; it only gives the owner a place to write to and the answer an address.
  const Window receiver = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = XInternAtom(display_, "KESTRANE_E2E_SELECTION", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  XConvertSelection(display_, which, utf8, property, receiver, CurrentTime);
  XFlush(display_);
  std::optional<std::string> text;
  XEvent event{};
  bool answered = false;
  // The check does not block, so an owner that never answers costs no more than the patience left.
  // At least one check is made even when the deadline has passed.
  while (!(answered = XCheckTypedWindowEvent(display_, receiver, SelectionNotify, &event)) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A property of None is the owner's refusal to convert.
  if (answered && event.xselection.property != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 4 MiB (the length is in 4-byte units) and deletes the property once it is read
    // to its end.
    if (XGetWindowProperty(display_, receiver, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
      // Text comes as 8-bit items. An owner that announces a transfer in pieces uses another
      // format, and the result then stays empty.
      if (format == 8) text = std::string(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
  }
  XDestroyWindow(display_, receiver);
  XFlush(display_);
  return text;
}

// Asks as a title bar's close button does, so the program can still put a question to its user or
// refuse; the window may be there for a while after the call.
void XWindows::requestClose(unsigned long window) {
  if (display_ == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // Goes to the window itself, not to the root as in sendToRoot. With an empty event mask the
  // server delivers it to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

}  // namespace kestrane::e2e
