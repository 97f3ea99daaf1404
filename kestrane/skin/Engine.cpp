/*
 * Binds copies of a skin's forms to windows and turns their mouse input into listener events. An
 * input call finds the window's Instance, hit-tests the point and hands the object to press(),
 * release() or hover(). Press and hover state lives in the Instance, so each window has its own. A
 * listener can bind or unbind windows from inside an event, so code that goes on using an Instance
 * after one asks alive() first, and a Dispatch on the stack keeps a removed copy in memory until
 * then.
 */
#include "kestrane/skin/Engine.h"

namespace kestrane::skin {

// Counts nested deliveries: a listener may show a menu, which delivers events of its own. Only the
// outermost guard frees the parked copies, so an inner one cannot destroy an Instance that a
// caller further up still uses.
class Engine::Dispatch {
 public:
  explicit Dispatch(Engine& engine) : engine_(engine) { ++engine_.dispatchDepth_; }
  ~Dispatch() {
    if (--engine_.dispatchDepth_ == 0) engine_.unbound_.clear();
  }
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;

 private:
  Engine& engine_;
};

Engine::Engine(WindowSystem* windows) : windows_(windows) {}

Engine::~Engine() = default;

std::optional<LoadError> Engine::load(const std::string& path) {
  auto result = SkinFile::load(path);
  // Returning before use() runs is what leaves the current skin in place.
  if (auto* error = std::get_if<LoadError>(&result)) return *error;
  use(std::get<std::shared_ptr<const SkinFile>>(std::move(result)));
  return std::nullopt;
}

void Engine::use(std::shared_ptr<const SkinFile> file) {
  file_ = std::move(file);
  // Window 0 marks the root copy. bind() refuses that id, so the root copy is not in instances_
  // and alive() is false for it.
  rootInstance_ = file_ ? std::make_unique<Instance>(file_, file_->root(), this, 0) : nullptr;
}

Object* Engine::root() const { return rootInstance_ ? &rootInstance_->root() : nullptr; }

Object* Engine::findObject(std::string_view name) const {
  return rootInstance_ ? rootInstance_->findBelow(rootInstance_->root(), name) : nullptr;
}

Object* Engine::bind(WindowId window, std::string_view formName) {
  if (!file_ || window == 0) return nullptr;
  const ObjectDef* def = file_->form(formName);
  if (!def) {
    // Nested objects can be bound too (a scroll bar inside a dialog's form).
    Object* nested = findObject(formName);
    if (!nested) return nullptr;
    // This definition is reached through the root copy, not a window's copy, so the unbind below
    // does not take it away.
    def = &nested->definition();
  }
  // Comes after the lookup, so an unknown name leaves the window's present copy bound.
  unbind(window);
  auto instance = std::make_unique<Instance>(file_, *def, this, window);
  Object* root = &instance->root();
  // Registered before the window system is told, so a call back for this window already finds the
  // new copy.
  instances_[window] = std::move(instance);
  if (windows_) windows_->windowBound(window);
  root->redraw();
  return root;
}

Object* Engine::bindDefault(WindowId window) {
  if (!file_ || !file_->defaultForm()) return nullptr;
  return bind(window, file_->defaultForm()->name);
}

void Engine::unbind(WindowId window) {
  auto it = instances_.find(window);
  if (it == instances_.end()) return;
  // During a delivery the copy is parked, since callers up the stack still hold references into
  // it, and erase() then removes only an empty pointer. Otherwise erase() destroys the copy at
  // once.
  if (dispatchDepth_ > 0) unbound_.push_back(std::move(it->second));
  instances_.erase(it);
  if (windows_) windows_->windowUnbound(window);
}

// Takes the first entry anew each time, because unbind() erases it and a running iterator would
// become invalid.
void Engine::unbindAll() {
  while (!instances_.empty()) unbind(instances_.begin()->first);
}

Instance* Engine::instanceOf(WindowId window) const {
  auto it = instances_.find(window);
  return it == instances_.end() ? nullptr : it->second.get();
}

Object* Engine::objectOf(WindowId window) const {
  Instance* instance = instanceOf(window);
  return instance ? &instance->root() : nullptr;
}

// Compares the pointer as well as the window, because the window may have been bound to another
// copy meanwhile. It reads the Instance, which must therefore still exist: after a listener has
// run, ask only under a Dispatch.
bool Engine::alive(const Instance* instance) const {
  auto it = instances_.find(instance->window());
  return it != instances_.end() && it->second.get() == instance;
}

void Engine::resize(WindowId window, Size size) {
  if (Instance* instance = instanceOf(window)) instance->resize(size);
}

void Engine::setHighlight(WindowId window, std::string_view name) {
  if (Instance* instance = instanceOf(window)) instance->setHighlight(name);
}

namespace {

// The object that takes the press and the hover look: the nearest button, radio, check or
// scroll bar at or above the object under the pointer, else that object itself.
Object* interactiveOf(Object* hit) {
  for (Object* o = hit; o; o = o->parent()) {
    if (isInteractive(o->kind())) return o;
  }
  return hit;
}

Point localTo(const Object& object, Point p) {
  Rect r = object.windowRect();
  return Point{p.x - r.x, p.y - r.y};
}

}  // namespace

void Engine::hover(Instance& instance, Object* hit, Point p) {
  Object* target = hit && hit->usable() ? interactiveOf(hit) : nullptr;
  ScrollPart part = ScrollPart::None;
  // A scroll bar also tracks the part under the pointer, so moving from its arrow to its thumb
  // redraws it although the object stays the same.
  if (target && target->kind() == ObjectKind::ScrollBar) part = target->scrollBarLayout().partAt(localTo(*target, p));
  if (target == instance.hovered_ && part == instance.hoveredPart_) return;
  Object* old = instance.hovered_;
  instance.hovered_ = target;
  instance.hoveredPart_ = part;
  if (old) old->redraw();
  // When only the part changed, both are the same object and the redraw above has covered it.
  if (target && target != old) target->redraw();
}

void Engine::mouseMove(WindowId window, Point p) {
  Instance* instance = instanceOf(window);
  if (!instance) return;
  Dispatch dispatch(*this);
  // While a press is held the hover state stays as it was; only whether the pointer is over the
  // pressed object is followed.
  if (Object* pressed = instance->pressed_) {
    Object* hit = instance->hitTest(p);
    bool inside = hit && (hit == pressed || hit->isDescendantOf(*pressed));
    if (inside != instance->pressedInside_) {
      instance->pressedInside_ = inside;
      pressed->redraw();
    }
    if (pressed->kind() == ObjectKind::ScrollBar && instance->pressedPart_ == ScrollPart::Thumb) dragThumb(*pressed, p);
    // Dragging the thumb runs a listener, which may have unbound the window or ended the press;
    // the latter clears pressedHit_.
    if (listener_ && alive(instance) && instance->pressedHit_)
      listener_->onPressedMove(*instance->pressedHit_, p.x, p.y);
    return;
  }
  hover(*instance, instance->hitTest(p), p);
}

void Engine::mouseLeave(WindowId window) {
  Instance* instance = instanceOf(window);
  if (!instance) return;
  // The press outlives the pointer leaving the window, so that a later release can still end it,
  // and coming back sets pressedInside_ again.
  if (instance->pressed_) {
    if (instance->pressedInside_) {
      instance->pressedInside_ = false;
      instance->pressed_->redraw();
    }
    return;
  }
  hover(*instance, nullptr, Point{});
}

void Engine::captureLost(WindowId window) {
  Instance* instance = instanceOf(window);
  if (!instance) return;
  Dispatch dispatch(*this);
  if (Object* pressed = instance->pressed_) {
    Object* pressedHit = instance->pressedHit_;
    // Cleared before the listener is told, so input it feeds in finds no press to end a second
    // time. Unlike release(), this sends no closing scroll codes.
    instance->pressed_ = nullptr;
    instance->pressedHit_ = nullptr;
    instance->pressedInside_ = false;
    instance->pressedPart_ = ScrollPart::None;
    pressed->redraw();
    if (listener_ && pressedHit) listener_->onPressLost(*pressedHit);
    if (!alive(instance)) return;
  }
  hover(*instance, nullptr, Point{});
}

void Engine::pressAt(WindowId window, int button, Point p, bool doubleClick) {
  Instance* instance = instanceOf(window);
  Object* hit = instance ? instance->hitTest(p) : nullptr;
  if (!hit) return;
  Dispatch dispatch(*this);
  press(*instance, *hit, button, p, doubleClick);
}

void Engine::mouseDown(WindowId window, int button, Point p) { pressAt(window, button, p, false); }

void Engine::doubleClick(WindowId window, int button, Point p) { pressAt(window, button, p, true); }

void Engine::mouseUp(WindowId window, int button, Point p) {
  Instance* instance = instanceOf(window);
  if (!instance) return;
  Dispatch dispatch(*this);
  release(*instance, instance->hitTest(p), button, p);
}

void Engine::cancelPress(WindowId window) {
  Instance* instance = instanceOf(window);
  if (!instance || !instance->pressed_) return;
  Dispatch dispatch(*this);
  // With no object hit, the release counts as outside and cannot click. A scroll bar pressed with
  // the left button still gets its closing scroll codes.
  release(*instance, nullptr, instance->pressedButton_, instance->pressedPoint_);
}

// Skips the hit test, so an object covered by another still gets the input. The centre rounds
// down: x 10 and width 25 give 22.
void Engine::click(Object& object, int button) {
  Instance& instance = object.instance();
  if (!alive(&instance)) return;
  Rect r = object.windowRect();
  Point centre{r.x + r.width / 2, r.y + r.height / 2};
  Dispatch dispatch(*this);
  press(instance, object, button, centre, false);
  if (alive(&instance)) release(instance, &object, button, centre);
}

// A press on `hit`: the press state, then the mouse-down event (and the double click), then
// what a scroll bar does with it. Disabled objects swallow the press.
void Engine::press(Instance& instance, Object& hit, int button, Point p, bool doubleClick) {
  if (!hit.usable()) return;
  Object* target = interactiveOf(&hit);
  // The first button held owns the press. A second one still sends its mouse-down event but leaves
  // this state alone.
  if (!instance.pressed_) {
    instance.pressed_ = target;
    instance.pressedHit_ = &hit;
    instance.pressedButton_ = button;
    instance.pressedInside_ = true;
    instance.pressedPart_ = ScrollPart::None;
    instance.pressedPoint_ = p;
    hover(instance, &hit, p);
    // hover() returns early when the target was already hovered, so the pressed look needs its own
    // redraw.
    target->redraw();
  }
  if (listener_) listener_->onMouseDown(hit, button, p.x, p.y);
  if (!alive(&instance)) return;
  if (doubleClick && listener_) {
    listener_->onDoubleClick(hit);
    if (!alive(&instance)) return;
  }
  // The listener may have ended the press by now, for instance by showing a menu; the scroll bar
  // must then not start working.
  if (target->kind() == ObjectKind::ScrollBar && button == button::kLeft && instance.pressed_ == target)
    pressScrollBar(*target, p);
}

// A release: the mouse-up event goes to the object that took the press (or, without a press,
// to the object under the pointer); a left release over the pressed object then flips a check
// or checks a radio, and the click follows.
void Engine::release(Instance& instance, Object* hit, int button, Point p) {
  Object* target = instance.pressed_;
  // A button other than the one that made the press only sends its event, and the press goes on.
  if (!target || button != instance.pressedButton_) {
    if (hit && hit->usable() && listener_) listener_->onMouseUp(*hit, button, p.x, p.y);
    return;
  }
  Object* pressedHit = instance.pressedHit_;
  const bool inside = hit && (hit == target || hit->isDescendantOf(*target));
  const ScrollPart part = instance.pressedPart_;
  // Cleared before the first event, so a listener that feeds in input or shows a menu cannot end
  // the same press twice.
  instance.pressed_ = nullptr;
  instance.pressedHit_ = nullptr;
  instance.pressedInside_ = false;
  instance.pressedPart_ = ScrollPart::None;
  target->redraw();

  if (target->kind() == ObjectKind::ScrollBar && button == button::kLeft) {
    // Reports the position the bar holds now, not one worked out from the pointer, and comes
    // before EndScroll.
    if (part == ScrollPart::Thumb) scrolled(*target, ScrollCode::ThumbPosition, target->scrollState().position);
    if (!alive(&instance)) return;
    if (part != ScrollPart::None) scrolled(*target, ScrollCode::EndScroll, 0);
    if (!alive(&instance)) return;
  }

  if (listener_) listener_->onMouseUp(*pressedHit, button, p.x, p.y);
  if (!alive(&instance)) return;
  hover(instance, hit, p);
  // Usability is asked again because the mouse-up listener may have disabled the object.
  if (!inside || button != button::kLeft || !target->usable()) return;

  // The mark changes before the click event, so the listener reads the new state.
  if (target->kind() == ObjectKind::Check) target->setChecked(!target->checked());
  if (target->kind() == ObjectKind::Radio) target->setChecked(true);
  if (listener_) listener_->onClick(*pressedHit);
  if (!alive(&instance)) return;

  // The walk up lets a press on a part inside a close button count, and stops at the first match
  // so the window is closed once.
  for (Object* o = pressedHit; o; o = o->parent()) {
    if (o->role() == Role::Close) {
      if (windows_) windows_->closeWindow(instance.window());
      break;
    }
  }
}

void Engine::scrolled(Object& bar, ScrollCode code, int position) {
  if (listener_) listener_->onScroll(bar, code, position);
}

void Engine::pressScrollBar(Object& bar, Point p) {
  Instance& instance = bar.instance();
  Point local = localTo(bar, p);
  ScrollBarLayout layout = bar.scrollBarLayout();
  ScrollPart part = layout.partAt(local);
  // Kept for later: mouseMove() drags only for the thumb, and release() picks its closing codes by
  // it.
  instance.pressedPart_ = part;
  switch (part) {
    case ScrollPart::Up:
      scrolled(bar, ScrollCode::LineUp, 0);
      break;
    case ScrollPart::Down:
      scrolled(bar, ScrollCode::LineDown, 0);
      break;
    case ScrollPart::PageUp:
      scrolled(bar, ScrollCode::PageUp, 0);
      break;
    case ScrollPart::PageDown:
      scrolled(bar, ScrollCode::PageDown, 0);
      break;
    case ScrollPart::Thumb:
      // Where on the thumb it was taken, so it does not jump to the pointer. With the thumb at 40
      // and the press at 46 this is 6; dragging to 70 then puts the thumb's start at 64.
      instance.thumbGrab_ = layout.vertical ? local.y - layout.thumb.y : local.x - layout.thumb.x;
      break;
    default:
      break;
  }
}

void Engine::dragThumb(Object& bar, Point p) {
  Point local = localTo(bar, p);
  ScrollBarLayout layout = bar.scrollBarLayout();
  int along = (layout.vertical ? local.y : local.x) - bar.instance().thumbGrab_;
  scrolled(bar, ScrollCode::ThumbTrack, layout.positionForThumbAt(along, bar.scrollState()));
}

int Engine::trackPopupMenu(const Object& object, const Menu& menu, Point screen) {
  if (!isFreeForm(object.kind()) || !windows_) return 0;
  // Holds the object's copy through the menu and the cancelled presses, as listeners may unbind it
  // meanwhile.
  Dispatch dispatch(*this);
  int id = windows_->showPopupMenu(object.instance().window(), menu, screen);
  // The menu took the button's release: a press that opened it (a drop-down arrow's mouse-down)
  // ends here as a release away from it, or the next click would only end it.
  std::vector<WindowId> pressed;
  // Collected first, because cancelPress() runs listeners that may change instances_. It looks
  // each window up again, so one unbound by then is skipped.
  for (const auto& [window, instance] : instances_)
    if (instance->pressed_ != nullptr) pressed.push_back(window);
  for (WindowId window : pressed) cancelPress(window);
  return menu.offers(id) ? id : 0;
}

bool Engine::beginMove(const Object& object, Point screen) {
  if (!isFreeForm(object.kind()) || !windows_) return false;
  WindowId window = object.instance().window();
  // A copy that has been replaced must not move the window that now belongs to another.
  if (window == 0 || !alive(&object.instance())) return false;
  return windows_->beginWindowMove(window, screen);
}

}  // namespace kestrane::skin
