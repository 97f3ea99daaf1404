/*
 * Joins engine objects, windows and elements. A binding first makes the elements of the window's
 * old copy lose their objects, then binds the form, wraps the new object in its cached or a new
 * element, sets the window and records the element. Three containers describe the window elements
 * and must change together: the ordered list, each element's place in it, and the element of each
 * window. Letting an element go runs the other way: its window is unbound before the store deletes
 * it.
 */
#include "kestrane/core/skinhost/SkinForm.h"

#include <algorithm>

#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinElementStore.h"
#include "kestrane/core/skinhost/SkinRevert.h"
#include "kestrane/core/skinhost/SkinWindowHost.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {

SkinForm::SkinForm(skin::Engine& engine, SkinWindowHost& windows, SkinElementStore& elements)
    : engine_(engine), windows_(windows), elements_(elements) {}

SkinForm::~SkinForm() {
  // Elements may outlive the form (they go with the store): none may keep an object.
  for (const auto& [window, instance] : engine_.instances()) SkinElement::instanceDropped(*instance);
  if (skin::Object* root = engine_.root()) SkinElement::instanceDropped(root->instance());
  windowElements_.clear();
  windowElementAt_.clear();
  windowElementOf_.clear();
  std::vector<skin::WindowId> bound;
  // The window ids are gathered first, so the unbinding loop does not walk the engine's own table
  // while bindings are being removed.
  for (const auto& [window, instance] : engine_.instances()) bound.push_back(window);
  for (skin::WindowId window : bound) windows_.unbindForm(engine_, window);
}

bool SkinForm::loadSkin(const std::string& path) {
  skinFileName_ = path;
  lastLoadError_.clear();
  // The root copy is replaced by the load: elements found there lose their objects first.
  if (skin::Object* root = engine_.root()) SkinElement::instanceDropped(root->instance());
  // A returned error means failure. The path was stored before the attempt, so skinFileName()
  // names the requested skin even when it did not load.
  if (auto error = engine_.load(locateSkinFile(path))) {
    lastLoadError_ = error->message;
    return false;
  }
  return true;
}

SkinElement* SkinForm::wrap(skin::Object* object) {
  SkinElement* element = elements_.lookup(object);
  // One object keeps one element while it is cached, so repeated lookups return the same pointer
  // and not a second owner's copy.
  return element ? element : elements_.make(this, object);
}

SkinElement* SkinForm::findObject(std::string_view name, bool report) {
  if (skin::Object* found = engine_.findObject(platform::toUtf8(name))) {
    SkinElement* element = wrap(found);
    element->setName(std::string(name));
    return element;
  }
  if (!report) return nullptr;
  askRevertSkin("Did not find the skin object: " + std::string(name));
  SkinElement* standIn = elements_.make(this, nullptr);
  standIn->setName(std::string(name));
  return standIn;
}

SkinElement* SkinForm::findElement(std::string_view name, bool report) {
  // Windows are searched in list order, each element before its children, so of two equal names
  // the one under the earlier window element wins.
  for (SkinElement* element : windowElements_) {
    if (element->getName() == name) return element;
    if (SkinElement* child = element->findChild(name, false)) return child;
  }
  if (!report) return nullptr;
  askRevertSkin("Unable to locate skin element [" + std::string(name) + "].");
  return elements_.make(this, nullptr);
}

skin::Object* SkinForm::bind(skin::WindowId window, std::string_view formName) {
  // Binding replaces what the window had: the elements of the old copy lose their objects.
  if (skin::Instance* old = engine_.instanceOf(window)) SkinElement::instanceDropped(*old);
  return windows_.bindForm(engine_, window, platform::toUtf8(formName));
}

// The element's window must be set before this call, since it is the key. If A skins window 5 and
// B is added for 5, A leaves the list and B goes to its end. If A is instead added again with
// window 7, it keeps its place in the list and its entry for 5 is removed.
void SkinForm::addWindowElement(SkinElement* element) {
  // An element that skinned this window before no longer does: lookups must not find it.
  if (auto before = windowElementOf_.find(element->window());
      before != windowElementOf_.end() && before->second != element) {
    SkinElement* replaced = before->second;
    if (auto place = windowElementAt_.find(replaced); place != windowElementAt_.end()) {
      // Erasing from a std::list leaves the other stored iterators valid, which is what lets
      // windowElementAt_ keep them.
      windowElements_.erase(place->second.at);
      windowElementAt_.erase(place);
    }
  }
  windowElementOf_[element->window()] = element;
  auto place = windowElementAt_.find(element);
  if (place == windowElementAt_.end()) {
    windowElementAt_[element] = {windowElements_.insert(windowElements_.end(), element), element->window()};
  } else if (place->second.window != element->window()) {
    // The old window's entry is removed only while it still names this element; another element
    // may have taken that window since.
    if (auto of = windowElementOf_.find(place->second.window); of != windowElementOf_.end() && of->second == element)
      windowElementOf_.erase(of);
    place->second.window = element->window();
  }
}

// Uses the window stored when the element was added, not its present one, and treats the element
// purely as an address to compare.
void SkinForm::forgetWindowElement(const SkinElement* element) {
  if (auto place = windowElementAt_.find(element); place != windowElementAt_.end()) {
    if (auto of = windowElementOf_.find(place->second.window); of != windowElementOf_.end() && of->second == element)
      windowElementOf_.erase(of);
    windowElements_.erase(place->second.at);
    windowElementAt_.erase(place);
  }
  if (mainForm_ == element) mainForm_ = nullptr;
  if (clientArea_ == element) clientArea_ = nullptr;
}

SkinElement* SkinForm::getElement(skin::WindowId window, std::string_view formName) {
  skin::Object* object = bind(window, formName);
  if (!object) {
    askRevertSkin("Did not find the skin object: " + std::string(formName));
    object = bind(window, "missingElement");
  }
  SkinElement* element = object ? wrap(object) : elements_.make(this, nullptr);
  element->setWindow(window);
  addWindowElement(element);
  element->setName(std::string(formName));
  return element;
}

SkinElement* SkinForm::getForm(skin::WindowId window) {
  // This calls bindDefaultForm directly and not bind(), so it has to detach the old copy's
  // elements itself.
  if (skin::Instance* old = engine_.instanceOf(window)) SkinElement::instanceDropped(*old);
  skin::Object* object = windows_.bindDefaultForm(engine_, window);
  if (!object) {
    askRevertSkin("Form skin object not found");
    shutdownApplication(1, true);
  }
  SkinElement* element = object ? wrap(object) : elements_.make(this, nullptr);
  element->setWindow(window);
  addWindowElement(element);
  return element;
}

void SkinForm::getObject(SkinElement* element, std::string_view formName) {
  if (!element) return;
  const skin::WindowId window = element->window();
  // The element itself survives with its window; only the skin under it is exchanged. The old copy
  // is told before it is unbound, while the object can still name its instance.
  if (element->object()) SkinElement::instanceDropped(element->object()->instance());
  windows_.unbindForm(engine_, window);
  skin::Object* object = bind(window, formName);
  if (!object) {
    askRevertSkin("Did not find the skin object: " + std::string(formName));
    object = bind(window, "missingElement");
  }
  // When both bindings failed this stores null, leaving the element without an object.
  element->setObject(object);
  element->setName(std::string(formName));
}

SkinElement* SkinForm::createElementWindow(std::string_view formName, int x, int y, const WindowMaker& makeWindow) {
  SkinElement* form = findObject(formName, true);
  const int width = form->width();
  const int height = form->height();
  // A stand-in for a missing form is nobody's: the window gets "missingElement" below.
  if (!form->hasObject()) elements_.destroy(form);
  const skin::Size screen = windows_.screenSize();
  // On a 1920 by 1080 screen, a 400 by 300 form lands at x 760 and y 390. A form wider than the
  // screen gets a negative x, so its overhang is shared by both sides.
  if (x == kUseDefault) x = (screen.width - width) / 2;
  if (y == kUseDefault) y = (screen.height - height) / 2;
  // Without a maker the window is 0, and getElement still runs and returns an element for it.
  const skin::WindowId window = makeWindow ? makeWindow(x, y, width, height) : 0;
  return getElement(window, formName);
}

// Takes the skin off the element's window; the cached elements of its objects go first, as the
// element's own destructor would delete them.
void SkinForm::unbindWindow(SkinElement* element) {
  skin::Object* object = element->object();
  const skin::WindowId window = element->window();
  if (!object || window == 0) return;
  skin::Instance* bound = engine_.instanceOf(window);
  // An element that is not its window's form: deleting it is all there is to do.
  if (bound != &object->instance()) return;
  // Descendants are reached through the object, so they are deleted before the copy's elements
  // lose their objects and the form is unbound.
  SkinElement::deleteDescendants(*object);
  SkinElement::instanceDropped(*bound);
  windows_.unbindForm(engine_, window);
}

// An element that went already (all went at the end while a dialog still held its form) is not
// read again: there is nothing left to release.
void SkinForm::releaseElement(SkinElement* element) {
  if (!element || !elements_.holds(element)) return;
  forgetWindowElement(element);
  // Read now, because the element no longer exists when its window is destroyed at the end.
  const skin::WindowId window = element->window();
  unbindWindow(element);
  // Always deleted, with or without object or window, so nothing leaks.
  elements_.destroy(element);
  if (window != 0) windows_.destroyWindow(window);
}

void SkinForm::destroyElement(SkinElement* element) {
  if (!element || !elements_.holds(element)) return;
  unbindWindow(element);
  elements_.destroy(element);
}

SkinElement* SkinForm::findClientArea(skin::WindowId mainWindow) {
  if (skin::Instance* old = engine_.instanceOf(mainWindow)) SkinElement::instanceDropped(*old);
  skin::Object* object = windows_.bindForm(engine_, mainWindow, "Form");
  if (!object) {
    askRevertSkin("Form skin object not found");
    shutdownApplication(1, true);
  }
  mainForm_ = object ? wrap(object) : elements_.make(this, nullptr);
  mainForm_->setWindow(mainWindow);
  addWindowElement(mainForm_);
  clientArea_ = mainForm_->findChild("ClientArea", true);
  clientArea_->position(mainForm_, clientRect_);
  return mainForm_;
}

bool SkinForm::updateClientRect() {
  // forgetWindowElement clears either pointer when its element goes, after which this returns
  // false and clientRect_ keeps its last values.
  if (!mainForm_ || !clientArea_) return false;
  clientArea_->position(mainForm_, clientRect_);
  return true;
}

void SkinForm::trackPopupMenu(const skin::Menu& menu, int x, int y, MenuCallbackInterface* target) {
  // Stored before the checks, so a call that fails below still replaces the command target. In
  // that case the target hears nothing, unlike a dismissal.
  commandTarget_ = target;
  skin::Object* object = mainForm_ ? mainForm_->object() : nullptr;
  if (!object || !skin::isFreeForm(object->kind())) {
    askRevertSkin("Failed query interface on main skin form");
    return;
  }
  const int id = engine_.trackPopupMenu(*object, menu, skin::Point{x, y});
  // The receiver hears a dismissal as 0 too.
  if (commandTarget_) commandTarget_->onMenuCommand(id);
}

void SkinForm::setDropHighlight(std::string_view name) {
  highlightName_ = std::string(name);
  const std::string utf8 = platform::toUtf8(name);
  for (SkinElement* element : windowElements_) {
    // Only forms bound at this moment are told, and elements without a window are passed over.
    if (element->window() != 0) engine_.setHighlight(element->window(), utf8);
  }
}

}  // namespace kestrane
