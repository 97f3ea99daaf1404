/*
 * Turns a held press on a scroll-bar arrow into repeated presses, driven by a single timer.
 * mouseDown remembers the element and the arrow and starts the timer; tick compares the cursor
 * with that arrow and feeds the engine a release and a press. stop returns timer, interval,
 * element and part to idle together, and a non-zero timer_ marks a repeat in progress.
 */
#include "kestrane/core/skinhost/ScrollBarRepeat.h"

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinElementStore.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/skinhost/SkinWindowHost.h"
#include "kestrane/platform/Services.h"
#include "kestrane/skin/Engine.h"

namespace kestrane {

ScrollBarRepeat::ScrollBarRepeat(skin::Engine& engine, SkinWindowHost& windows) : engine_(engine), windows_(windows) {}

ScrollBarRepeat::~ScrollBarRepeat() { stop(); }

void ScrollBarRepeat::forget(const SkinElement* element) {
  ScrollBarRepeat* repeat = scrollBarRepeat();
  if (repeat && element && repeat->pressed_ == element) repeat->stop();
}

void ScrollBarRepeat::stop() {
  if (timer_ != 0) platform::Services::instance().timers().stopTimer(timer_);
  timer_ = 0;
  interval_ = 0;
  pressed_ = nullptr;
  pressedPart_ = 0;
}

void ScrollBarRepeat::mouseDown(skin::Object& object, int x, int y) {
  if (repeating_ || object.kind() != skin::ObjectKind::ScrollBar) return;
  SkinElement* element = SkinElement::lookupWrapper(&object);
  // A scroll bar nobody looked up gets its element here; the element store owns it.
  SkinElementStore* store = skinElementStore();
  if (!element && store) element = store->make(skinForm(), &object);
  if (!element) return;
  pressed_ = element;
  pressedPart_ = element->scrollBarHitTest(x, y);
  // Part 0 is no arrow and starts no timer, though the element stays remembered until the mouse
  // up. A timer already running is kept, not doubled.
  if (timer_ == 0 && pressedPart_ != 0) {
    interval_ = kFirstDelay;
    timer_ = platform::Services::instance().timers().startTimer(kFirstDelay, [this] { tick(); });
  }
}

void ScrollBarRepeat::mouseUp() {
  if (pressed_ && !repeating_) stop();
}

void ScrollBarRepeat::tick() {
  skin::Object* object = pressed_ ? pressed_->object() : nullptr;
  if (!object) {
    stop();
    return;
  }
  const skin::WindowId window = object->instance().window();
  const skin::Point at = windows_.cursorPosition(window);
  // The first tick finds interval_ at 500 and swaps the timer for a 100 ms one; later ticks find
  // 100 and skip this.
  if (interval_ != kInterval) {
    auto& timers = platform::Services::instance().timers();
    timers.stopTimer(timer_);
    interval_ = kInterval;
    timer_ = timers.startTimer(kInterval, [this] { tick(); });
  }
  // Off the pressed arrow the timer keeps running: moving back resumes the repeat.
  if (pressed_->scrollBarHitTest(at.x, at.y) != pressedPart_) return;
  // Without the flag the replayed release would count as the real one and stop the repeat.
  repeating_ = true;
  engine_.mouseUp(window, skin::button::kLeft, at);
  engine_.mouseDown(window, skin::button::kLeft, at);
  repeating_ = false;
}

}  // namespace kestrane
