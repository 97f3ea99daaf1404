#pragma once
// The player's keyboard and mouse, through the XTest extension: the events reach the program as
// a real keyboard's and mouse's would, through the window manager and whatever window has the
// keyboard focus.
#include <chrono>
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
  void drag(int fromX, int fromY, int toX, int toY) { dragWith("", 1, fromX, fromY, toX, toY); }
  // The same with a button (1 left, 3 right) and a modifier held ("alt", "ctrl", "shift"; none
  // when empty): Alt with the right button is the window manager's own resizing drag.
  void dragWith(const std::string& modifier, unsigned button, int fromX, int fromY, int toX, int toY);
  // The left button's drag as a quick flick of the hand: the steps and the release come without a
  // pause.
  void flick(int fromX, int fromY, int toX, int toY);
  // Characters as typed on a US keyboard ('\n' is Return).
  void type(const std::string& text);
  // One key by its X keysym name ("Return", "Up", "KP_8", "Escape"), with modifiers held
  // ("ctrl+c", "shift+Tab").
  void press(const std::string& chord);
  // One key (as press names it) held down that long before it is let go.
  void hold(const std::string& key, std::chrono::milliseconds how);
  // How long a key is held before the desktop would repeat it, were it to repeat keys.
  std::chrono::milliseconds repeatDelay() const;
  // Puts Num Lock in that state (pressing the key when it is not).
  void setNumLock(bool on);
  bool numLock() const;

 private:
  void key(unsigned long keysym, bool shifted);
  // The key code of a modifier as press names it.
  unsigned char modifierKey(const std::string& modifier) const;
  void settle();
  // Waits until a press there would not make a double click of the last click.
  void apartFromLastClick(int x, int y);
  void pressButton(int x, int y, unsigned button);
  // Waits until a key now comes as long after the last click as a person's would.
  void afterLastClick();
  void releaseButton(unsigned button);

  ::_XDisplay* display_;
  std::chrono::steady_clock::time_point lastRelease_{};
  int lastX_ = -1000, lastY_ = -1000;
};

}  // namespace kestrane::e2e
