#pragma once
// What the skin host needs of the window side beyond the engine's own window system: the screen,
// the cursor, destroying windows it made, and measuring text. The wx implementation lives in
// core/wx; tests use a fake.
#include <string_view>

#include "kestrane/skin/Engine.h"
#include "kestrane/skin/Font.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class SkinWindowHost {
 public:
  virtual ~SkinWindowHost() = default;
  // Binding forms to windows: the window side starts (or stops) drawing them. Headless, the
  // engine alone does it. Names are UTF-8, as the engine keeps them.
  virtual skin::Object* bindForm(skin::Engine& engine, skin::WindowId window, std::string_view formName) {
    return engine.bind(window, formName);
  }
  virtual skin::Object* bindDefaultForm(skin::Engine& engine, skin::WindowId window) {
    return engine.bindDefault(window);
  }
  virtual void unbindForm(skin::Engine& engine, skin::WindowId window) { engine.unbind(window); }
  // The size of the primary screen.
  virtual skin::Size screenSize() const = 0;
  // The mouse position in the client coordinates of `window`.
  virtual skin::Point cursorPosition(skin::WindowId window) const = 0;
  virtual void destroyWindow(skin::WindowId window) = 0;
  // Whether the Control key is held down now.
  virtual bool controlKeyDown() const = 0;
  // The extent of UTF-8 text drawn in that font.
  virtual skin::Size textExtent(const skin::Font& font, std::string_view utf8) const = 0;
};

}  // namespace kestrane
