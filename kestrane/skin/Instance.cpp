/*
 * Builds one live copy of a form's object tree and answers lookups by point and by name. The
 * constructor numbers the tree once, depth first, and the name lookups and whole-tree passes rely
 * on that index, so an object added later would be missed. Questions about a point start at the
 * innermost object hit and walk up through its parents.
 */
#include "kestrane/skin/Instance.h"

#include "kestrane/skin/Engine.h"

#include <algorithm>

namespace kestrane::skin {

Instance::Instance(std::shared_ptr<const SkinFile> file, const ObjectDef& def, Engine* engine, WindowId window)
    : file_(std::move(file)), engine_(engine), window_(window) {
  root_ = std::make_unique<Object>(def, *this, nullptr);
  if (def.kind != ObjectKind::Root) {
    // A bound copy fills its window from the origin, and is shown even where its template is
    // hidden inside another form (a tab or a scroll bar bound by name).
    Rect r{0, 0, def.rect.width, def.rect.height};
    root_->rect_ = r;
    root_->setDesignRect(r);
    root_->visible_ = true;
  }
  int counter = 0;
  index(*root_, counter);
}

void Instance::index(Object& object, int& counter) {
  // A root with children A and B, where A holds C, gets root 0, A 1, C 2, B 3. A's subtreeEnd_ is
  // 3, so the objects below A are those numbered above 1 and under 3.
  object.preorder_ = counter++;
  order_.push_back(&object);
  if (!object.name().empty()) byName_[object.name()].push_back(&object);
  for (auto& child : object.children_) index(*child, counter);
  object.subtreeEnd_ = counter;
}

void Instance::resize(Size size) {
  Rect r{0, 0, clampLength(size.width), clampLength(size.height)};
  if (r == root_->rect_) return;
  root_->rect_ = r;
  root_->setDesignRect(r);
  root_->layoutChildren();
  invalidate(r);
}

Object* Instance::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.front();
}

Object* Instance::findBelow(const Object& within, std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  const auto& list = it->second;
  // The list is in preorder because index() filled it that way, which the binary search needs. It
  // finds the first namesake after the starting object, so that object itself does not match; one
  // at or past subtreeEnd_ lies outside.
  auto at = std::upper_bound(list.begin(), list.end(), within.preorder_,
                             [](int preorder, const Object* o) { return preorder < o->preorder_; });
  if (at == list.end() || (*at)->preorder_ >= within.subtreeEnd_) return nullptr;
  return *at;
}

Object* Instance::hitTest(Point p) const { return root_->hitTest(p); }

std::string Instance::toolTipAt(Point p) const {
  const Object* owner = toolTipOwnerAt(p);
  return owner ? owner->shownToolTip() : std::string();
}

const Object* Instance::toolTipOwnerAt(Point p) const {
  for (const Object* o = hitTest(p); o; o = o->parent()) {
    if (!o->shownToolTip().empty()) return o;
  }
  return nullptr;
}

bool Instance::isCaption(Point p) const {
  for (const Object* o = hitTest(p); o; o = o->parent()) {
    // The nearest deciding object wins: a button on a caption is not caption, but an interactive
    // object with the caption role is.
    if (o->role() == Role::Caption) return true;
    if (isInteractive(o->kind())) return false;
  }
  return false;
}

void Instance::setHighlight(std::string_view name) {
  highlight_ = std::string(name);
  for (Object* o : order_) {
    if (o->isHighlight()) o->setVisible(o->name() == name);
  }
}

void Instance::invalidate(const Rect& area) const {
  // The root copy has window 0, so changes to it ask for no drawing.
  if (!engine_ || window_ == 0 || area.empty()) return;
  if (WindowSystem* ws = engine_->windowSystem()) ws->invalidate(window_, area);
}

// A named group spans the whole copy, while radios without a group name exclude only their unnamed
// siblings under the same parent.
void Instance::clearRadioGroup(const Object& radio) {
  for (Object* o : order_) {
    if (o == &radio || o->kind() != ObjectKind::Radio || !o->checked_) continue;
    bool sameGroup =
        radio.group().empty() ? (o->group().empty() && o->parent_ == radio.parent_) : o->group() == radio.group();
    if (!sameGroup) continue;
    o->checked_ = false;
    o->redraw();
  }
}

}  // namespace kestrane::skin
