#pragma once
// Base of every object that receives skin events (the skinned dialogs, frames, pickers). A
// handler registers the elements it owns; an event on an object nobody registered climbs the
// object's parents until a handler takes it, so a click on a label inside a registered button
// reaches the button's handler with the button's element.
#include <unordered_map>
#include <unordered_set>

#include "kestrane/skin/EventListener.h"

namespace kestrane {

class SkinElement;

class SkinEventHandler {
 public:
  SkinEventHandler() = default;
  // Unregisters every element it registered.
  virtual ~SkinEventHandler();
  SkinEventHandler(const SkinEventHandler&) = delete;
  SkinEventHandler& operator=(const SkinEventHandler&) = delete;

  // Each returns non-zero when it handled the event; zero lets the event go on to the next
  // registered ancestor. button 1 is the left button; x and y are window coordinates.
  virtual int onClick(SkinElement* element);
  virtual int onDoubleClick(SkinElement* element);
  virtual int onMouseDown(SkinElement* element, int button, int x, int y);
  virtual int onMouseUp(SkinElement* element, int button, int x, int y);
  // While the button pressed on the element is held, the pointer moved (window coordinates).
  virtual int onPressedMove(SkinElement* element, int x, int y);
  // The window lost the mouse while the button pressed on the element was held.
  virtual int onPressLost(SkinElement* element);
  // A scroll bar's arrow, track or thumb was worked (the owner of the view sets the position).
  virtual int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition);

  // Routes the element's events to this handler, unless another handler has it already (the
  // first registration stays); the element joins this handler's set either way.
  void addElement(SkinElement* element);
  // Takes the element out of this handler's set, and out of the registry while it names this handler.
  void removeElement(SkinElement* element);
  // Takes every element of the set out, as a handler does before it goes.
  void removeAllElements();
  const std::unordered_set<SkinElement*>& elements() const { return elements_; }

  // Empties the registry (shut-down).
  static void releaseAll();
  // The element is being deleted: no handler may keep it.
  static void elementGone(SkinElement* element);

 private:
  std::unordered_set<SkinElement*> elements_;
};

// The handler the element's events go to, or null.
SkinEventHandler* handlerOf(const SkinElement* element);

// Which handler each element's events go to; the skin host keeps the one registry.
class SkinEventRegistry {
 public:
  std::unordered_map<const SkinElement*, SkinEventHandler*>& handlers() { return handlers_; }

 private:
  std::unordered_map<const SkinElement*, SkinEventHandler*> handlers_;
};

// The skin host's registry; null while there is no skin host.
SkinEventRegistry* skinEventRegistry();

}  // namespace kestrane
