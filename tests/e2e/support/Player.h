#pragma once
// The player's keyboard and mouse, through the XTest extension: the events reach the program as
// a real keyboard's and mouse's would, through the window manager and whatever window has the
// keyboard focus.
#include <string>

struct _XDisplay;

namespace kestrane::e2e {

class Player {
 public:
  explicit Player(::_XDisplay* display) : display_(display) {}

  void moveTo(int x, int y);
  // A click at a screen point: button 1 is the left button, 3 the right one.
  void click(int x, int y, unsigned button = 1);
  // The left button pressed at one point, moved to another in steps, released there.
  void drag(int fromX, int fromY, int toX, int toY);
  // Characters as typed on a US keyboard ('\n' is Return).
  void type(const std::string& text);
  // One key by its X keysym name ("Return", "Up", "KP_8", "Escape"), with modifiers held
  // ("ctrl+c", "shift+Tab").
  void press(const std::string& chord);
  // Puts Num Lock in that state (pressing the key when it is not).
  void setNumLock(bool on);
  bool numLock() const;

 private:
  void key(unsigned long keysym, bool shifted);
  void settle();

  ::_XDisplay* display_;
};

}  // namespace kestrane::e2e
