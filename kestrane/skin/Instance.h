#pragma once

#include "kestrane/skin/Object.h"
#include "kestrane/skin/SkinFile.h"
#include "kestrane/skin/WindowSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrane::skin {

class Engine;

// A live copy of one object tree of a skin: the form bound to a window, or the skin's root
// copy (window 0). Owns its objects, their name index and the pointer state of the window.
class Instance {
 public:
  // `window` 0 and `engine` null make an unbound copy (nothing is repainted).
  Instance(std::shared_ptr<const SkinFile> file, const ObjectDef& def, Engine* engine, WindowId window);
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  Object& root() { return *root_; }
  const Object& root() const { return *root_; }
  WindowId window() const { return window_; }
  const SkinFile& skin() const { return *file_; }
  Engine* engine() const { return engine_; }

  // The window's size: the root fills it, everything follows its anchors.
  void resize(Size size);

  // The first object of that name in depth-first order (the root included).
  Object* find(std::string_view name) const;
  // The first descendant of `within` of that name.
  Object* findBelow(const Object& within, std::string_view name) const;

  // The innermost shown object at a window point, or null outside the root.
  Object* hitTest(Point p) const;

  // The tooltip to show at a window point: the nearest one at or above the object there.
  std::string toolTipAt(Point p) const;
  // The object that tooltip belongs to, or null when there is none.
  const Object* toolTipOwnerAt(Point p) const;
  // True where dragging moves the window: an object with role "caption" at or above the
  // object under the point, with no button, radio, check or scroll bar in between.
  bool isCaption(Point p) const;

  // Shows the highlight objects of that name and hides every other highlight object.
  void setHighlight(std::string_view name);
  const std::string& highlight() const { return highlight_; }

  // Pointer state, kept by the engine's input handling.
  Object* hovered() const { return hovered_; }
  Object* pressed() const { return pressed_; }
  bool pressedInside() const { return pressedInside_; }
  ScrollPart hoveredPart() const { return hoveredPart_; }
  ScrollPart pressedPart() const { return pressedPart_; }

  // Asks the window side to repaint an area (window coordinates).
  void invalidate(const Rect& area) const;
  // Clears every radio of `radio`'s group but `radio` itself.
  void clearRadioGroup(const Object& radio);

 private:
  friend class Engine;
  void index(Object& object, int& counter);

  std::shared_ptr<const SkinFile> file_;
  Engine* engine_;
  WindowId window_;
  std::unique_ptr<Object> root_;
  std::vector<Object*> order_;                                    // depth first
  std::unordered_map<std::string, std::vector<Object*>> byName_;  // each list depth first
  std::string highlight_;

  Object* hovered_ = nullptr;
  Object* pressed_ = nullptr;     // the nearest interactive object at the press
  Object* pressedHit_ = nullptr;  // the innermost object at the press: mouse up and click go there
  int pressedButton_ = 0;
  Point pressedPoint_;
  bool pressedInside_ = false;
  ScrollPart hoveredPart_ = ScrollPart::None;
  ScrollPart pressedPart_ = ScrollPart::None;
  int thumbGrab_ = 0;  // pixels between the press and the thumb's leading edge
};

}  // namespace kestrane::skin
