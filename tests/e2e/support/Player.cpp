#include "e2e/support/Player.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

namespace kestrane::e2e {
namespace {

using namespace std::chrono_literals;

// Between two events: the toolkit reads them in order anyway, but a person is not faster.
constexpr auto kBetweenKeys = 15ms;
// Two presses near each other and closer in time than a double click lasts make one: the next
// press there waits this long after the last release, so that two clicks in a row stay two.
constexpr auto kBetweenClicks = 350ms;
// Presses farther apart than this never make a double click (the toolkit's own distance is a few
// pixels).
constexpr int kDoubleClickReach = 40;
// After a release, for the program to see it before the caller asks what it did.
constexpr auto kAfterClick = 50ms;
// The moves of a drag from where it starts to where it ends.
constexpr int kDragSteps = 12;
// A key this soon after a click: the window manager may not yet have handed the keyboard to the
// window clicked (a person is not that quick either).
constexpr auto kKeyAfterClick = 300ms;

KeySym keysymOf(char c) {
  switch (c) {
    case '\n':
      return XK_Return;
    case '\t':
      return XK_Tab;
    case ' ':
      return XK_space;
    default:
      // Printable ASCII keysyms are the characters themselves.
      return static_cast<unsigned char>(c);
  }
}

}  // namespace

void Player::settle() {
  XSync(display_, False);
  std::this_thread::sleep_for(kBetweenKeys);
}

void Player::moveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  settle();
}

void Player::apartFromLastClick(int x, int y) {
  if (std::abs(x - lastX_) > kDoubleClickReach || std::abs(y - lastY_) > kDoubleClickReach) return;
  std::this_thread::sleep_until(lastRelease_ + kBetweenClicks);
}

void Player::pressButton(int x, int y, unsigned button) {
  apartFromLastClick(x, y);
  lastX_ = x;
  lastY_ = y;
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  settle();
}

void Player::releaseButton(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  settle();
  lastRelease_ = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kAfterClick);
}

void Player::click(int x, int y, unsigned button) {
  moveTo(x, y);
  std::this_thread::sleep_for(50ms);
  pressButton(x, y, button);
  releaseButton(button);
}

unsigned char Player::modifierKey(const std::string& modifier) const {
  const KeySym sym = modifier == "ctrl" ? XK_Control_L : modifier == "shift" ? XK_Shift_L : XK_Alt_L;
  return XKeysymToKeycode(display_, sym);
}

void Player::dragWith(const std::string& modifier, unsigned button, int fromX, int fromY, int toX, int toY) {
  // As a hand does: the pointer rests before the press, and the press before the move, so that
  // the program has seen where the pointer is and that the button is down.
  moveTo(fromX, fromY);
  std::this_thread::sleep_for(50ms);
  const KeyCode held = modifier.empty() ? 0 : modifierKey(modifier);
  if (held != 0) {
    XTestFakeKeyEvent(display_, held, True, CurrentTime);
    settle();
  }
  pressButton(fromX, fromY, button);
  std::this_thread::sleep_for(50ms);
  for (int i = 1; i <= kDragSteps; ++i)
    moveTo(fromX + (toX - fromX) * i / kDragSteps, fromY + (toY - fromY) * i / kDragSteps);
  releaseButton(button);
  if (held != 0) {
    XTestFakeKeyEvent(display_, held, False, CurrentTime);
    settle();
  }
}

void Player::flick(int fromX, int fromY, int toX, int toY) {
  moveTo(fromX, fromY);
  std::this_thread::sleep_for(50ms);
  pressButton(fromX, fromY, 1);
  for (int i = 1; i <= kDragSteps; ++i)
    XTestFakeMotionEvent(display_, DefaultScreen(display_), fromX + (toX - fromX) * i / kDragSteps,
                         fromY + (toY - fromY) * i / kDragSteps, CurrentTime);
  releaseButton(1);
}

void Player::afterLastClick() { std::this_thread::sleep_until(lastRelease_ + kKeyAfterClick); }

void Player::key(unsigned long keysym, bool shifted) {
  afterLastClick();
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) return;
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  settle();
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  settle();
}

void Player::type(const std::string& text) {
  for (char c : text) {
    const KeySym keysym = keysymOf(c);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // A character on the key's second level needs Shift.
    key(keysym, code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym);
  }
}

void Player::press(const std::string& chord) {
  afterLastClick();
  std::vector<KeyCode> held;
  std::string rest = chord;
  for (std::size_t plus = rest.find('+'); plus != std::string::npos && plus + 1 < rest.size(); plus = rest.find('+')) {
    const std::string modifier = rest.substr(0, plus);
    rest = rest.substr(plus + 1);
    held.push_back(modifierKey(modifier));
    XTestFakeKeyEvent(display_, held.back(), True, CurrentTime);
  }
  KeySym sym = XStringToKeysym(rest.c_str());
  if (sym == NoSymbol && rest.size() == 1) sym = keysymOf(rest[0]);
  key(sym, false);
  for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  settle();
}

void Player::hold(const std::string& key, std::chrono::milliseconds how) {
  afterLastClick();
  KeySym sym = XStringToKeysym(key.c_str());
  if (sym == NoSymbol && key.size() == 1) sym = keysymOf(key[0]);
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (code == 0) return;
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XSync(display_, False);
  std::this_thread::sleep_for(how);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  settle();
}

std::chrono::milliseconds Player::repeatDelay() const {
  unsigned delay = 0, interval = 0;
  XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay, &interval);
  return std::chrono::milliseconds(delay);
}

bool Player::numLock() const {
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  return (state.locked_mods & XkbKeysymToModifiers(display_, XK_Num_Lock)) != 0;
}

void Player::setNumLock(bool on) {
  if (numLock() != on) key(XK_Num_Lock, false);
}

}  // namespace kestrane::e2e
