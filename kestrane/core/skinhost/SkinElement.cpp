/*
 * Carries out the client's operations on one skin object and keeps the bookkeeping that ties
 * elements to objects. Accessors that need a certain kind of object go through supporting, which
 * hands back the object or reports the mismatch, so they fall back instead of failing. The store
 * caches elements by object and by the instance the object lives in; setObject and the destructor
 * keep that cache in step. When an instance is dropped, its elements lose their objects and wait
 * in the store as orphans, to be deleted with the element that skinned the window. Text is
 * converted to UTF-8 on its way to the engine and back again when read.
 */
#include "kestrane/core/skinhost/SkinElement.h"

#include <cstdlib>
#include <vector>

#include "kestrane/core/skinhost/ScrollBarRepeat.h"
#include "kestrane/core/skinhost/SkinElementStore.h"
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

// Deletes the nearest cached elements below object; each one's destructor takes its own subtree.
void destroyBelow(SkinElementStore& store, const skin::Object& object) {
  // Destroying an element leaves the skin object itself in place, so children() does not change
  // during the walk. The search goes deeper only where a child has no element; below a cached
  // child, that element's destructor carries on.
  for (const auto& child : object.children()) {
    if (SkinElement* element = store.lookup(child.get())) {
      store.destroy(element);
    } else {
      destroyBelow(store, *child);
    }
  }
}

// A broken skin shows instead of laying everything out at zero.
int randomSize() { return std::rand() % 100 + 50; }

// The alpha is dropped here, as a ColorRef built from three channels has no room for it; withRgb
// is the way back and takes the alpha from an existing colour.
ColorRef toColorRef(skin::Color c) { return rgb(c.r, c.g, c.b); }

// The red, green and blue of a ColorRef; the alpha stays.
skin::Color withRgb(skin::Color c, ColorRef color) {
  // Red sits in the lowest byte: 0xC0C0FF gives red 255, green 192 and blue 192.
  c.r = static_cast<std::uint8_t>(color & 0xFF);
  c.g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
  c.b = static_cast<std::uint8_t>((color >> 16) & 0xFF);
  return c;
}

}  // namespace

// Leaves instance_ null and makes no cache entry; both are left to enterCache.
SkinElement::SkinElement(SkinElementStore& store, SkinForm* owner, skin::Object* object)
    : store_(store), owner_(owner), object_(object) {}

// The order matters: outside holders let go first, then the orphans are deleted, then the cache
// entry goes, and last the elements below the object.
SkinElement::~SkinElement() {
  // Only the live skin form can still hold it.
  if (SkinForm* form = skinForm()) form->forgetWindowElement(this);
  // Whether or not it has an object, no handler and no repeat may keep a deleted element.
  SkinEventHandler::elementGone(this);
  ScrollBarRepeat::forget(this);
  // The remaining steps unregister this element and destroy others, which must not happen while
  // the store is already destroying all of them.
  if (store_.destroyingAll()) return;
  store_.forgetOrphan(this);
  deleteOrphansOf(this);
  if (!object_) return;
  // leaveCache needs object_ and instance_ as they were on entry, so it runs before object_ is
  // cleared. The local copy keeps the object at hand for the walk below it.
  leaveCache();
  skin::Object* object = object_;
  object_ = nullptr;
  destroyBelow(store_, *object);
}

// The list is taken out of the store before anything is destroyed, because each destructor calls
// back into the store's orphan records and then deletes orphans of its own.
void SkinElement::deleteOrphansOf(const SkinElement* form) {
  for (SkinElement* element : store_.takeOrphansOf(form)) store_.destroy(element);
}

// The instance is remembered beside the object so that leaveCache can name the same entry later
// without reading the object, which may be gone by then.
void SkinElement::enterCache() {
  instance_ = object_ ? &object_->instance() : nullptr;
  store_.enter(object_, instance_, this);
}

void SkinElement::leaveCache() { store_.leave(object_, instance_, this); }

// The old entry must be left while object_ and instance_ still describe it; only then is the pair
// replaced and entered anew. A repeat held on the old object is stopped first, since its pressed
// part belongs to that object. Binding the same object again does nothing.
void SkinElement::setObject(skin::Object* object) {
  if (object == object_) return;
  ScrollBarRepeat::forget(this);
  leaveCache();
  object_ = object;
  enterCache();
  if (object_) store_.forgetOrphan(this);  // bound again: an ordinary cached element
}

SkinElement* SkinElement::lookupWrapper(const skin::Object* object) {
  SkinElementStore* store = skinElementStore();
  return store ? store->lookup(object) : nullptr;
}

void SkinElement::deleteDescendants(const skin::Object& object) {
  if (SkinElementStore* store = skinElementStore()) destroyBelow(*store, object);
}

void SkinElement::deleteAll() {
  if (SkinElementStore* store = skinElementStore()) store->destroyAll();
}

void SkinElement::instanceDropped(const skin::Instance* instance) {
  SkinElementStore* store = skinElementStore();
  if (!instance || !store) return;
  // A copy of the list is needed, as setObject(nullptr) below changes the cache it was drawn from.
  const std::vector<SkinElement*> inside = store->cachedIn(instance);
  const SkinElement* form = nullptr;  // the element that skins the copy's window, when there is one
  for (SkinElement* element : inside) {
    if (element->window_ != 0) form = element;
  }
  // The windowed element is filed under null and the others under it. With elements F, A and B
  // where only F has a window, A and B become orphans of F, and F's destructor deletes them
  // through deleteOrphansOf. With no windowed element, all are filed under null.
  for (SkinElement* element : inside) {
    element->setObject(nullptr);
    store->addOrphan(element, element == form ? nullptr : form);
  }
}

void SkinElement::report(const std::string& text) const { askRevertSkin(text); }

skin::Object* SkinElement::supporting(unsigned support, std::string_view failure) const {
  if (!object_) return nullptr;
  const ObjectKind kind = object_->kind();
  const bool supported =
      ((support & kStatic) && skin::hasStaticText(kind)) || ((support & kButton) && skin::hasButtonText(kind)) ||
      ((support & kRadio) && skin::isCheckable(kind)) || ((support & kFreeForm) && skin::isFreeForm(kind));
  if (supported) return object_;
  report(std::string(failure) + name_);
  return nullptr;
}

SkinElement* SkinElement::findChild(std::string_view name, bool report) {
  if (object_) {
    if (skin::Object* found = object_->findDescendant(platform::toUtf8(name))) {
      SkinElement* element = store_.lookup(found);
      if (!element) element = store_.make(owner_, found);
      // An element found in the cache is renamed as well, so it carries the name it was last
      // searched by.
      element->setName(std::string(name));
      return element;
    }
  }
  if (!report) return nullptr;
  if (object_) askRevertSkin("Unable to locate skin element [" + std::string(name) + "] in [" + name_ + "].");
  SkinElement* standIn = store_.make(owner_, nullptr);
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
  // Kept even without an object, so visible() answers with the last request rather than the
  // object's own state.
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
  const skin::Object* object = supporting(kStatic, "Failed query interface SkinStatic on ");
  return object ? platform::fromUtf8(object->text()) : std::string();
}

void SkinElement::setText(std::string_view text) {
  if (skin::Object* object = supporting(kStatic | kButton, "Failed query interface on ")) {
    object->setText(platform::toUtf8(text));
    redraw();
  }
}

void SkinElement::getFont(skin::Font& font) const {
  if (const skin::Object* object = supporting(kButton | kStatic, "Failed to get font on skin object ")) {
    font = object->font();
  }
}

void SkinElement::setFont(const skin::Font& font) {
  if (!object_) return;
  if (skin::Object* object = supporting(kButton | kStatic, "Failed to set font on skin object ")) object->setFont(font);
  redraw();
}

ColorRef SkinElement::textColor() const {
  constexpr ColorRef kFallback = 0x008000;
  const skin::Object* object = supporting(kButton | kStatic, "Failed GetTextColor on skin object ");
  return object ? toColorRef(object->textColor()) : kFallback;
}

void SkinElement::setTextColor(ColorRef color) {
  if (skin::Object* object = supporting(kButton | kStatic, "Failed GetTextColor on skin object ")) {
    object->setTextColor(withRgb(object->textColor(), color));
    redraw();
  }
}

ColorRef SkinElement::backgroundColor() const {
  constexpr ColorRef kFallback = 0xC0C0FF;
  const skin::Object* object = supporting(kStatic, "Failed query interface SkinStatic on ");
  if (!object) return kFallback;
  skin::Color c = object->backgroundColor();
  // Both conditions are needed: alpha 0 on an object that is not transparent still gives its
  // colour.
  if (c.a == 0 && object->transparent()) return kNoColor;
  return toColorRef(c);
}

void SkinElement::setBackgroundColor(ColorRef color) {
  if (skin::Object* object = supporting(kStatic, "Failed query interface SkinStatic on ")) {
    // The old alpha goes along with the new colour, so a see-through background stays as
    // see-through as it was; setBackgroundAlpha is the call for that.
    object->setBackgroundColor(withRgb(object->backgroundColor(), color));
    redraw();
  }
}

void SkinElement::setBackgroundAlpha(std::uint8_t alpha) {
  if (skin::Object* object = supporting(kStatic, "Failed SetBackgroundAlpha on skin object ")) {
    object->setBackgroundAlpha(alpha);
    redraw();
  }
}

void SkinElement::setUnderlineColor(ColorRef color) {
  if (skin::Object* object = supporting(kButton | kStatic, "Failed SetUnderlineColor on skin object ")) {
    // kNoColor is tested first, as otherwise its bytes would be split into a colour. The alpha of
    // a real line comes from a default skin::Color, not from the underline shown before.
    object->setUnderlineColor(color == kNoColor ? skin::Color::none() : withRgb(skin::Color{}, color));
    redraw();
  }
}

void SkinElement::restoreSkinColors() {
  if (skin::Object* object = supporting(kButton | kStatic, "Failed RestoreColors on skin object ")) {
    object->restoreColors();
    redraw();
  }
}

void SkinElement::setStaticValue(int value) {
  if (skin::Object* object = supporting(kStatic, "Failed query interface SkinStatic on "))
    object->setJustification(value);
}

void SkinElement::textExtent(std::string_view text, int& width, int& height) const {
  // owner_ is compared with the live skin form before it is followed, so a pointer to a form that
  // has gone is not read. On return here the caller's width and height keep their values.
  if (!object_ || !owner_ || owner_ != skinForm()) return;
  skin::Font font;
  // If the object has no font to give, getFont reports it and the text is measured with a default
  // skin::Font.
  getFont(font);
  skin::Size size = owner_->windowHost().textExtent(font, platform::toUtf8(text));
  width = size.width;
  height = size.height;
}

bool SkinElement::isChecked() const {
  const skin::Object* object = supporting(kRadio, "Failed query interface SkinRadio on ");
  // A stand-in (or an object that cannot be checked) reads as unchecked, always: callers decide
  // by it (the command line's mode), so a chance answer would flip them at random.
  return object != nullptr && object->checked();
}

void SkinElement::setChecked(bool checked) {
  if (skin::Object* object = supporting(kRadio, "Failed query interface SkinRadio on ")) object->setChecked(checked);
}

void SkinElement::setDisabled(bool disabled) {
  if (skin::Object* object = supporting(kRadio | kButton, "Failed query interface on ")) object->setEnabled(!disabled);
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
    // Checks share the name of radios, and forms below share that of free forms, so the name alone
    // does not tell them apart.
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
  skin::Object* object = supporting(kFreeForm, "Failed query interface SkinFreeForm on ");
  // The object knows the window it is bound to.
  if (!object) return;
  if (skin::Engine* engine = object->instance().engine()) engine->beginMove(*object, skin::Point{screenX, screenY});
}

int SkinElement::showFreeFormMenu(const skin::Menu& menu, int screenX, int screenY) {
  skin::Object* object = supporting(kFreeForm, "Failed query interface SkinFreeForm on ");
  skin::Engine* engine = object ? object->instance().engine() : nullptr;
  // 0 also stands for an unsuitable object or an instance without an engine, so the result alone
  // does not tell these from a dismissed menu.
  return engine ? engine->trackPopupMenu(*object, menu, skin::Point{screenX, screenY}) : 0;
}

int SkinElement::scrollBarHitTest(int x, int y) const {
  if (!object_) return 0;
  const skin::Point p{x, y};
  // A point outside the root's rectangle is on no arrow, whatever the bar's own layout would say.
  if (!object_->instance().root().rect().contains(p)) return 0;
  if (object_->kind() != ObjectKind::ScrollBar) return 0;
  const skin::Rect bar = object_->windowRect();
  // partAt takes a point relative to the bar: with the bar at 200, 40, the window point 205, 43
  // becomes 5, 3. Parts other than the two arrows give 0, for which ScrollBarRepeat starts no
  // timer.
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
