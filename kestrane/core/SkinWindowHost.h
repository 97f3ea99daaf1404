#pragma once
// What the skin host needs of the window side beyond the engine's own window system: the screen,
// the cursor, destroying windows it made, and measuring text. The wx implementation lives in
// core/wx; tests use a fake.
#include <string_view>

#include "kestrane/skin/Font.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class SkinWindowHost {
 public:
  virtual ~SkinWindowHost() = default;
  // The size of the primary screen.
  virtual skin::Size screenSize() const = 0;
  // The mouse position in the client coordinates of `window`.
  virtual skin::Point cursorPosition(skin::WindowId window) const = 0;
  virtual void destroyWindow(skin::WindowId window) = 0;
  // The extent of UTF-8 text drawn in that font.
  virtual skin::Size textExtent(const skin::Font& font, std::string_view utf8) const = 0;
};

}  // namespace kestrane
