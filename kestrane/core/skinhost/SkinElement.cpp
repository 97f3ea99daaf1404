#include "kestrane/core/skinhost/SkinElement.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "kestrane/core/skinhost/ScrollBarRepeat.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/skinhost/SkinRevert.h"
#include "kestrane/core/skinhost/SkinWindowHost.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/Engine.h"
#include "kestrane/skin/Instance.h"

namespace kestrane {
namespace {

using skin::ObjectKind;

struct Cache {
  std::unordered_map<const skin::Object*, SkinElement*> elements;
  // Elements whose objects went with their form's copy, each with the element that was that
  // copy's form (or null): they are deleted with it, as its descendants would have been, or at
  // shut-down.
  std::unordered_map<SkinElement*, const SkinElement*> orphans;
  bool destroyingAll = false;
};

Cache& cache() {
  static Cache c;
  return c;
}

// A broken skin shows instead of laying everything out at zero.
int randomSize() { return std::rand() % 100 + 50; }

ColorRef toColorRef(skin::Colour c) { return rgb(c.r, c.g, c.b); }

// The red, green and blue of a ColorRef; the alpha stays.
skin::Colour withRgb(skin::Colour c, ColorRef color) {
  c.r = static_cast<std::uint8_t>(color & 0xFF);
  c.g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
  c.b = static_cast<std::uint8_t>((color >> 16) & 0xFF);
  return c;
}

bool isStatic(const skin::Object* o) { return skin::hasStaticText(o->kind()); }
bool isButton(const skin::Object* o) { return skin::hasButtonText(o->kind()); }
bool isRadio(const skin::Object* o) { return skin::isCheckable(o->kind()); }
bool isFreeForm(const skin::Object* o) { return skin::isFreeForm(o->kind()); }

}  // namespace

SkinElement::SkinElement(SkinForm* owner, skin::Object* object) : owner_(owner), object_(object) { enterCache(); }

SkinElement::~SkinElement() {
  // Only the live skin form can still hold it; an element may outlive the form that made it.
  if (SkinForm* form = skinForm()) form->forgetWindowElement(this);
  // Whether or not it has an object, no handler and no repeat may keep a deleted element.
  SkinEventHandler::elementGone(this);
  ScrollBarRepeat::forget(this);
  Cache& c = cache();
  if (c.destroyingAll) return;
  c.orphans.erase(this);
  deleteOrphansOf(this);
  if (!object_) return;
  leaveCache();
  skin::Object* object = object_;
  object_ = nullptr;
  deleteDescendants(*object);
}

void SkinElement::deleteOrphansOf(const SkinElement* form) {
  auto& orphans = cache().orphans;
  if (orphans.empty()) return;
  std::vector<SkinElement*> gone;
  for (auto& [element, formerForm] : orphans) {
    if (formerForm == form) gone.push_back(element);
  }
  for (SkinElement* element : gone) orphans.erase(element);
  for (SkinElement* element : gone) delete element;
}

void SkinElement::enterCache() {
  instance_ = object_ ? &object_->instance() : nullptr;
  if (object_) cache().elements[object_] = this;
}

void SkinElement::leaveCache() {
  auto& elements = cache().elements;
  auto it = elements.find(object_);
  if (it != elements.end() && it->second == this) elements.erase(it);
}

void SkinElement::setObject(skin::Object* object) {
  if (object == object_) return;
  ScrollBarRepeat::forget(this);
  leaveCache();
  object_ = object;
  enterCache();
  if (object_) cache().orphans.erase(this);  // bound again: an ordinary cached element
}

SkinElement* SkinElement::lookupWrapper(const skin::Object* object) {
  if (!object) return nullptr;
  auto& elements = cache().elements;
  auto it = elements.find(object);
  return it == elements.end() ? nullptr : it->second;
}

void SkinElement::deleteDescendants(const skin::Object& object) {
  for (const auto& child : object.children()) {
    if (SkinElement* element = lookupWrapper(child.get())) {
      delete element;
    } else {
      deleteDescendants(*child);
    }
  }
}

void SkinElement::deleteAll() {
  Cache& c = cache();
  c.destroyingAll = true;
  auto elements = std::move(c.elements);
  auto orphans = std::move(c.orphans);
  c.elements.clear();
  c.orphans.clear();
  for (auto& [object, element] : elements) delete element;
  for (auto& [element, formerForm] : orphans) delete element;
  c.destroyingAll = false;
}

void SkinElement::instanceDropped(const skin::Instance* instance) {
  if (!instance) return;
  Cache& c = cache();
  std::vector<SkinElement*> inside;
  const SkinElement* form = nullptr;  // the element that skins the copy's window, when there is one
  for (auto& [object, element] : c.elements) {
    if (element->instance_ != instance) continue;
    inside.push_back(element);
    if (element->window_ != 0) form = element;
  }
  for (SkinElement* element : inside) {
    element->setObject(nullptr);
    c.orphans[element] = element == form ? nullptr : form;
  }
}

void SkinElement::report(const std::string& text) const { askRevertSkin(text); }

SkinElement* SkinElement::findChild(std::string_view name, bool report) {
  if (object_) {
    if (skin::Object* found = object_->findDescendant(platform::toUtf8(name))) {
      SkinElement* element = lookupWrapper(found);
      if (!element) element = new SkinElement(owner_, found);
      element->setName(std::string(name));
      return element;
    }
  }
  if (!report) return nullptr;
  if (object_) askRevertSkin("Unable to locate skin element [" + std::string(name) + "] in [" + name_ + "].");
  auto* standIn = new SkinElement(owner_, nullptr);
  standIn->setName(std::string(name));
  return standIn;
}

int SkinElement::width() const { return object_ ? object_->width() : randomSize(); }

int SkinElement::height() const { return object_ ? object_->height() : randomSize(); }

void SkinElement::setWidth(int width) {
  if (object_) object_->setWidth(width);
}

void SkinElement::position(const SkinElement* reference, EdgeRect& rect) const {
  if (!object_ || !reference || !reference->object_) return;
  // Our forms have no frame offsets: a rectangle relative to a form is in its window's client
  // coordinates already.
  skin::Rect r = object_->rectRelativeTo(*reference->object_);
  rect = EdgeRect{r.left(), r.top(), r.right(), r.bottom()};
}

void SkinElement::minimumSize(int& width, int& height) const {
  if (!object_) return;
  skin::Size size = object_->minimumSize();
  width = size.width;
  height = size.height;
}

void SkinElement::setVisible(bool visible) {
  visible_ = visible;
  if (object_) object_->setVisible(visible);
}

void SkinElement::redraw() const {
  if (object_) object_->redraw();
}

void SkinElement::setToolTip(std::string_view text) {
  if (object_) object_->setToolTip(platform::toUtf8(text));
}

void SkinElement::setState(std::string_view stateName) {
  if (object_) object_->applyState(platform::toUtf8(stateName));
}

std::string SkinElement::getText() const {
  if (!object_) return {};
  if (!isStatic(object_)) {
    report("Failed query interface SkinStatic on " + name_);
    return {};
  }
  return platform::fromUtf8(object_->text());
}

void SkinElement::setText(std::string_view text) {
  if (!object_) return;
  if (isStatic(object_) || isButton(object_)) {
    object_->setText(platform::toUtf8(text));
    redraw();
  } else {
    report("Failed query interface on " + name_);
  }
}

void SkinElement::getFont(skin::Font& font) const {
  if (!object_) return;
  if (isButton(object_) || isStatic(object_)) {
    font = object_->font();
  } else {
    report("Failed to get font on skin object " + name_);
  }
}

void SkinElement::setFont(const skin::Font& font) {
  if (!object_) return;
  if (isButton(object_) || isStatic(object_)) {
    object_->setFont(font);
  } else {
    report("Failed to set font on skin object " + name_);
  }
  redraw();
}

ColorRef SkinElement::textColor() const {
  constexpr ColorRef kFallback = 0x008000;
  if (!object_) return kFallback;
  if (!isButton(object_) && !isStatic(object_)) {
    report("Failed GetTextColor on skin object " + name_);
    return kFallback;
  }
  return toColorRef(object_->textColour());
}

void SkinElement::setTextColor(ColorRef color) {
  if (!object_) return;
  if (!isButton(object_) && !isStatic(object_)) {
    report("Failed GetTextColor on skin object " + name_);
    return;
  }
  object_->setTextColour(withRgb(object_->textColour(), color));
  redraw();
}

ColorRef SkinElement::backgroundColor() const {
  constexpr ColorRef kFallback = 0xC0C0FF;
  if (!object_) return kFallback;
  if (!isStatic(object_)) {
    report("Failed query interface SkinStatic on " + name_);
    return kFallback;
  }
  skin::Colour c = object_->backgroundColour();
  if (c.a == 0 && object_->transparent()) return kNoColor;
  return toColorRef(c);
}

void SkinElement::setBackgroundColor(ColorRef color) {
  if (!object_) return;
  if (!isStatic(object_)) {
    report("Failed query interface SkinStatic on " + name_);
    return;
  }
  object_->setBackgroundColour(withRgb(object_->backgroundColour(), color));
  redraw();
}

void SkinElement::setBackgroundAlpha(std::uint8_t alpha) {
  if (!object_) return;
  if (!isStatic(object_)) {
    report("Failed SetBackgroundAlpha on skin object " + name_);
    return;
  }
  object_->setBackgroundAlpha(alpha);
  redraw();
}

void SkinElement::setStaticValue(int value) {
  if (!object_) return;
  if (!isStatic(object_)) {
    report("Failed query interface SkinStatic on " + name_);
    return;
  }
  object_->setJustification(value);
}

void SkinElement::textExtent(std::string_view text, int& width, int& height) const {
  if (!object_ || !owner_ || owner_ != skinForm()) return;
  skin::Font font;
  getFont(font);
  skin::Size size = owner_->windowHost().textExtent(font, platform::toUtf8(text));
  width = size.width;
  height = size.height;
}

bool SkinElement::isChecked() const {
  if (!object_) return std::rand() & 1;
  if (!isRadio(object_)) {
    report("Failed query interface SkinRadio on " + name_);
    return std::rand() & 1;
  }
  return object_->checked();
}

void SkinElement::setChecked(bool checked) {
  if (!object_) return;
  if (!isRadio(object_)) {
    report("Failed query interface SkinRadio on " + name_);
    return;
  }
  object_->setChecked(checked);
}

void SkinElement::setDisabled(bool disabled) {
  if (!object_) return;
  if (!isRadio(object_) && !isButton(object_)) {
    report("Failed query interface on " + name_);
    return;
  }
  object_->setEnabled(!disabled);
}

std::string SkinElement::typeName() const {
  if (!object_) return "ERROR";
  switch (object_->kind()) {
    case ObjectKind::Button:
      return "button";
    case ObjectKind::Static:
      return "static";
    case ObjectKind::ScrollBar:
      return "scrollBar";
    case ObjectKind::Radio:
    case ObjectKind::Check:
      return "radio";
    case ObjectKind::Form:
    case ObjectKind::FreeForm:
      return "freeform";
    default:
      break;
  }
  report("Unknown skin object type!");
  return "ERROR";
}

void SkinElement::setFreeFormPosition(skin::WindowId /*window*/, int screenX, int screenY) {
  if (skipNextMove_) {
    skipNextMove_ = false;
    return;
  }
  if (!object_) return;
  if (!isFreeForm(object_)) {
    report("Failed query interface SkinFreeForm on " + name_);
    return;
  }
  // The object knows the window it is bound to.
  if (skin::Engine* engine = object_->instance().engine()) engine->beginMove(*object_, skin::Point{screenX, screenY});
}

int SkinElement::showFreeFormMenu(const skin::Menu& menu, int screenX, int screenY) {
  if (!object_) return 0;
  if (!isFreeForm(object_)) {
    report("Failed query interface SkinFreeForm on " + name_);
    return 0;
  }
  skin::Engine* engine = object_->instance().engine();
  return engine ? engine->trackPopupMenu(*object_, menu, skin::Point{screenX, screenY}) : 0;
}

int SkinElement::scrollBarHitTest(int x, int y) const {
  if (!object_) return 0;
  const skin::Point p{x, y};
  if (!object_->instance().root().rect().contains(p)) return 0;
  if (object_->kind() != ObjectKind::ScrollBar) return 0;
  const skin::Rect bar = object_->windowRect();
  switch (object_->scrollBarLayout().partAt(skin::Point{x - bar.x, y - bar.y})) {
    case skin::ScrollPart::Up:
      return 1;
    case skin::ScrollPart::Down:
      return 2;
    default:
      return 0;
  }
}

}  // namespace kestrane
