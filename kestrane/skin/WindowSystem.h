#pragma once

#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/Menu.h"

#include <cstdint>

namespace kestrane::skin {

// A window the engine draws into, as the window side identifies it; 0 is none.
using WindowId = std::uintptr_t;

// What the engine asks of the window side (the wx renderer implements it; tests fake it).
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Part of a bound window needs repainting (window coordinates).
  virtual void invalidate(WindowId window, const Rect& area) = 0;
  // Shows `menu` at a screen point over `window` and waits for the choice: the chosen id, or 0
  // when the menu was dismissed.
  virtual int showPopupMenu(WindowId window, const Menu& menu, Point screen) = 0;
  // Starts moving `window` with the mouse from the given screen point, until the button is
  // released; false when it cannot.
  virtual bool beginWindowMove(WindowId window, Point screen) = 0;
  // Closes `window` (an object with role "close" was clicked).
  virtual void closeWindow(WindowId window) = 0;
  // A copy of a form was bound to `window` (also when it replaced the window's earlier copy): the
  // window side starts drawing it and feeding its mouse.
  virtual void windowBound(WindowId /*window*/) {}
  // The copy bound to `window` is gone: the window side stops drawing it.
  virtual void windowUnbound(WindowId /*window*/) {}
};

}  // namespace kestrane::skin
