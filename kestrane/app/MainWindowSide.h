#pragma once
// What the start-up needs of the main window itself, the top-level window around the skin's
// "Form": its screen, its placement, raising and closing it. The wx main window implements it;
// tests install a fake.
#include <string>

#include "kestrane/app/MainPlacement.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class MainWindowSide {
 public:
  virtual ~MainWindowSide() = default;
  // The work area of the screen the window is on (screen coordinates).
  virtual EdgeRect workArea() const = 0;
  // The window's normal rectangle and whether it is maximized now.
  virtual MainPlacement placement() const = 0;
  // Puts the window there and shows it.
  virtual void setPlacement(const MainPlacement& placement) = 0;
  // The size the user cannot make the window smaller than.
  virtual void setMinimumSize(skin::Size size) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Brings the window to the front.
  virtual void raise() = 0;
  // The title bar's text (the client's code page).
  virtual void setTitle(const std::string& /*title*/) {}
  // Destroys the window; its tear-down ends the program.
  virtual void destroy() = 0;
};

}  // namespace kestrane
