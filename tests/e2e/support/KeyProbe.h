#pragma once
// A bare window of the test's own on the desktop, outside the window manager's hands, that takes
// the keyboard and counts the key presses it gets: for tests of what the desktop makes of the
// player's keys, without a program in between.
#include <optional>

struct _XDisplay;

namespace kestrane::e2e {

class KeyProbe {
 public:
  // Shows the window and gives it the keyboard; focused() tells whether that came in time.
  explicit KeyProbe(::_XDisplay* display);
  ~KeyProbe();
  KeyProbe(const KeyProbe&) = delete;
  KeyProbe& operator=(const KeyProbe&) = delete;

  bool focused() const { return focused_; }
  // The presses that reached the window since the last call (the display synced first).
  int presses();

 private:
  ::_XDisplay* display_;
  unsigned long window_ = 0;
  bool focused_ = false;
};

}  // namespace kestrane::e2e
