#pragma once
// The X display the end-to-end tests share with the program: finding its top-level windows by
// title, where they are, and closing them as the desktop's close button does.
#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

namespace kestrane::e2e {

struct ScreenBox {
  int x = 0, y = 0, width = 0, height = 0;
};

class XWindows {
 public:
  XWindows();
  ~XWindows();
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;

  bool open() const { return display_ != nullptr; }
  // A window on screen (mapped) whose title is exactly title, waited for; none after the time.
  std::optional<unsigned long> waitForWindow(const std::string& title, std::chrono::milliseconds patience);
  std::optional<unsigned long> findWindow(const std::string& title);
  // Where the window is on the screen.
  ScreenBox box(unsigned long window);
  // The colour (0xRRGGBB) the screen shows at a point; none outside it.
  std::optional<unsigned long> pixel(int x, int y);
  // Sends the window manager's close request (WM_DELETE_WINDOW).
  void requestClose(unsigned long window);

 private:
  std::string titleOf(unsigned long window);
  std::optional<unsigned long> search(unsigned long parent, const std::string& title, int depth);

  ::_XDisplay* display_ = nullptr;
};

}  // namespace kestrane::e2e
