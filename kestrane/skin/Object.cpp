#include "kestrane/skin/Object.h"

#include "kestrane/skin/Instance.h"
#include "kestrane/skin/TextBound.h"

namespace kestrane::skin {

Object::Object(const ObjectDef& def, Instance& instance, Object* parent)
    : def_(&def),
      instance_(&instance),
      parent_(parent),
      rect_(def.rect),
      designRect_(def.rect),
      designParent_(def.designParent),
      minimumSize_(def.minimumSize),
      visible_(def.visible && !def.highlight),
      enabled_(!def.disabled),
      checked_(def.checked),
      toolTip_(def.tooltip),
      text_(def.text),
      base_(def.appearance) {
  children_.reserve(def.children.size());
  for (const auto& child : def.children) children_.push_back(std::make_unique<Object>(*child, instance, this));
}

Object* Object::findDescendant(std::string_view name) const { return instance_->findBelow(*this, name); }

bool Object::isDescendantOf(const Object& ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

void Object::setDesignRect(const Rect& r) {
  designRect_ = r;
  designParent_ = parent_ ? parent_->rect_.size() : r.size();
}

void Object::setRect(const Rect& rect) {
  Rect r{clampCoordinate(rect.x), clampCoordinate(rect.y), clampLength(rect.width), clampLength(rect.height)};
  setDesignRect(r);
  if (r == rect_) return;
  redraw();
  rect_ = r;
  layoutChildren();
  redraw();
}

void Object::setWidth(int width) { setRect(Rect{rect_.x, rect_.y, width, rect_.height}); }

void Object::layoutChildren() {
  for (auto& child : children_) {
    child->rect_ = layoutRect(child->designRect_, child->designParent_, rect_.size(), child->anchors());
    child->layoutChildren();
  }
}

Rect Object::windowRect() const {
  Rect r = rect_;
  for (const Object* p = parent_; p; p = p->parent_) r = r.translated(p->rect_.x, p->rect_.y);
  return r;
}

Rect Object::rectRelativeTo(const Object& reference) const {
  Rect mine = windowRect();
  Rect theirs = reference.windowRect();
  return mine.translated(-theirs.x, -theirs.y);
}

bool Object::shown() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->visible_) return false;
  }
  return true;
}

void Object::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  redraw();
}

void Object::setToolTip(std::string text) { toolTip_ = std::move(text); }

const NamedState* Object::activeState() const {
  return activeState_ >= 0 ? &def_->states[static_cast<std::size_t>(activeState_)] : nullptr;
}

bool Object::activateState(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= def_->states.size()) return false;
  const NamedState& state = def_->states[static_cast<std::size_t>(index)];
  redraw();
  activeState_ = index;
  if (state.visible) visible_ = *state.visible;
  redraw();
  return true;
}

void Object::applyState(std::string_view name) {
  for (std::size_t i = 0; i < def_->states.size(); ++i) {
    if (def_->states[i].name == name) activateState(static_cast<int>(i));
  }
  for (auto& child : children_) child->applyState(name);
}

void Object::setText(std::string text) {
  // What no screen can show is not kept, so nothing measures it on every repaint.
  text = cutToBytes(std::move(text), kMaxObjectTextBytes);
  if (text == text_) return;
  text_ = std::move(text);
  redraw();
}

void Object::setFont(const Font& font) {
  base_.font = font;
  redraw();
}

void Object::setTextColor(Color color) {
  base_.textColor = color;
  redraw();
}

void Object::setUnderlineColor(Color color) {
  base_.underlineColor = color;
  redraw();
}

void Object::restoreColors() {
  base_.textColor = def_->appearance.textColor;
  base_.fill = def_->appearance.fill;
  base_.underlineColor = def_->appearance.underlineColor;
  redraw();
}

void Object::setJustification(int value) {
  base_.justification = value;
  redraw();
}

void Object::setBackgroundColor(Color color) {
  base_.fill.type = Fill::Type::Solid;
  base_.fill.from = base_.fill.to = color;
  redraw();
}

void Object::setBackgroundAlpha(std::uint8_t alpha) {
  Color c = base_.fill.from;
  c.a = alpha;
  setBackgroundColor(c);
}

void Object::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  redraw();
}

bool Object::usable() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->enabled_) return false;
  }
  return true;
}

void Object::setChecked(bool checked) {
  if (checked && kind() == ObjectKind::Radio) instance_->clearRadioGroup(*this);
  if (checked == checked_) return;
  checked_ = checked;
  redraw();
}

bool Object::hovered() const { return instance_->hovered() == this; }

bool Object::pressed() const { return instance_->pressed() == this && instance_->pressedInside(); }

namespace {

// Lays the looks over `a` that an object in this situation shows.
void applyLooks(Appearance& a, const Looks& looks, bool checked, bool disabled, bool hovered, bool pressed) {
  auto apply = [&](LookState s) { looks[static_cast<int>(s)].applyTo(a); };
  if (checked) {
    apply(LookState::Checked);
    if (disabled) {
      apply(LookState::CheckedDisabled);
    } else {
      if (hovered || pressed) apply(LookState::CheckedHover);
      if (pressed) apply(LookState::CheckedPressed);
    }
  } else if (disabled) {
    apply(LookState::Disabled);
  } else {
    if (hovered || pressed) apply(LookState::Hover);
    if (pressed) apply(LookState::Pressed);
  }
}

}  // namespace

Appearance Object::appearance() const {
  Appearance a = base_;
  if (const NamedState* state = activeState()) state->appearance.applyTo(a);
  applyLooks(a, def_->looks(), checked_ && isCheckable(kind()), !usable(), hovered(), pressed());
  return a;
}

void Object::setScrollState(const ScrollState& state) {
  if (state == scroll_) return;
  // A bar shows its range only through its thumb: a range that leaves the thumb on the same pixels
  // (a line more in a long text), or a bar that is not shown, is not drawn again.
  const Rect thumbBefore = scrollBarLayout().thumb;
  scroll_ = state;
  if (!shown()) return;
  if (kind() == ObjectKind::ScrollBar && scrollBarLayout().thumb == thumbBefore) return;
  redraw();
}

ScrollBarLayout Object::scrollBarLayout() const {
  static const ScrollBarDef kNone;
  const ScrollBarDef& s = def_->scrollBar != nullptr ? *def_->scrollBar : kNone;
  return ScrollBarLayout::compute(rect_.size(), s.vertical, s.arrowSize, s.thumbMin, scroll_);
}

Appearance Object::partAppearance(ScrollPart part) const {
  if (def_->scrollBar == nullptr) return appearance();
  int index = 3;
  if (part == ScrollPart::Up)
    index = 0;
  else if (part == ScrollPart::Down)
    index = 1;
  else if (part == ScrollPart::Thumb)
    index = 2;
  Appearance a = def_->scrollBar->parts[static_cast<std::size_t>(index)];
  const bool mine = instance_->hovered() == this;
  const bool hoveredPart = mine && instance_->hoveredPart() == part;
  const bool pressedPart = pressed() && instance_->pressedPart() == part;
  applyLooks(a, def_->scrollBar->partLooks[static_cast<std::size_t>(index)], false, !usable(), hoveredPart,
             pressedPart);
  return a;
}

Object* Object::hitTest(Point p) {
  if (!visible_ || !rect_.contains(p)) return nullptr;
  Point local{p.x - rect_.x, p.y - rect_.y};
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (Object* hit = (*it)->hitTest(local)) return hit;
  }
  return this;
}

void Object::redraw() const { instance_->invalidate(windowRect()); }

}  // namespace kestrane::skin
