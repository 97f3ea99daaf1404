#pragma once
// The X display of an end-to-end test, as the tests see it from outside the program: its
// top-level windows found by title, where they are, the requests a desktop's window manager takes
// (close, maximize, restore, move and size), the work area, the pointer's shape, and the text of a
// selection.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

struct _XDisplay;

namespace kestrane::e2e {

struct ScreenBox {
  int x = 0, y = 0, width = 0, height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool contains(const ScreenBox& other) const {
    return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
  }
  bool operator==(const ScreenBox&) const = default;
};

// "x,y widthxheight", for failure messages.
std::string toString(const ScreenBox& box);

class XWindows {
 public:
  // Opens the display of that name (DISPLAY when empty); errors of requests to windows that have
  // gone meanwhile are ignored.
  explicit XWindows(const std::string& displayName = {});
  ~XWindows();
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;

  bool open() const { return display_ != nullptr; }
  ::_XDisplay* display() const { return display_; }

  // A window on screen (mapped) whose title is exactly title, waited for; none after the time.
  std::optional<unsigned long> waitForWindow(const std::string& title, std::chrono::milliseconds patience);
  std::optional<unsigned long> findWindow(const std::string& title);
  // Where the window's own area is on the screen (for a top-level window: its client area,
  // without the manager's frame).
  ScreenBox box(unsigned long window);
  // The colour (0xRRGGBB) the screen shows at a point; none outside it.
  std::optional<unsigned long> pixel(int x, int y);
  // A digest of what the screen shows in the box, to see whether it changed; none outside it.
  std::optional<std::size_t> digest(const ScreenBox& box);
  // Whether a colour within tolerance (per channel) shows anywhere in the box.
  bool showsColor(const ScreenBox& box, unsigned long rgb, int tolerance);
  // The one colour the whole box shows; none when it shows more than one, or lies off the screen.
  std::optional<unsigned long> soleColor(const ScreenBox& box);
  ScreenBox screen();
  // The screen less what panels keep (_NET_WORKAREA of the current desktop).
  ScreenBox workArea();

  // Requests to the window manager, as a desktop's buttons and pagers make them.
  void requestClose(unsigned long window);
  void requestMaximize(unsigned long window, bool maximized);
  // The client area to this place and size.
  void requestMoveResize(unsigned long window, const ScreenBox& box);
  // Both maximized states of _NET_WM_STATE.
  bool maximized(unsigned long window);
  // The window the manager made active (_NET_ACTIVE_WINDOW); none when none is.
  std::optional<unsigned long> activeWindow();
  // Whether a pop-up menu shows (a mapped window of a menu's type), which then has the keys.
  bool menuShown();
  // Whether the manager stacks upper above lower (_NET_CLIENT_LIST_STACKING); false when either
  // is not among its windows.
  bool stackedAbove(unsigned long upper, unsigned long lower);
  // Whether a tooltip shows: a window on screen that says it is one (_NET_WM_WINDOW_TYPE_TOOLTIP,
  // as the toolkit's tooltips do).
  bool toolTipShown();
  // The name of the pointer's shape on screen now ("left_ptr", "sb_h_double_arrow"); empty when
  // it has none.
  std::string pointerShape();

  // The text a selection ("CLIPBOARD", "PRIMARY") holds as UTF-8; none when nobody owns it or
  // the owner does not answer in time.
  std::optional<std::string> selectionText(const std::string& selection,
                                           std::chrono::milliseconds patience = std::chrono::milliseconds(3000));

  // The window's title (empty when it has none).
  std::string titleOf(unsigned long window);

 private:
  std::optional<unsigned long> search(unsigned long parent, const std::string& title, int depth);
  void sendToRoot(unsigned long window, const char* message, long a, long b, long c, long d, long e);

  ::_XDisplay* display_ = nullptr;
};

}  // namespace kestrane::e2e
