#pragma once
// The client's handle on one object of the loaded skin. It hides the engine behind plain
// operations with the client's types (Windows-1252 text, ColorRef colours, pixels), answers
// sensibly when the object is missing, and is cached so that each skin object has one element.
// The skin host's SkinElementStore owns every element; everyone else holds plain pointers.
//
// An element without object stands in for a missing one: it reports nothing more, its setters do
// nothing and its getters give fallbacks (random sizes of 50 to 149 pixels, so that a broken skin
// shows instead of laying everything out at zero; unchecked).
#include <cstdint>
#include <string>
#include <string_view>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Font.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/Object.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class SkinElementStore;
class SkinForm;

class SkinElement {
 public:
  SkinElement(const SkinElement&) = delete;
  SkinElement& operator=(const SkinElement&) = delete;

  // Re-binds the element to another object (or to none), moving its cache entry.
  void setObject(skin::Object* object);
  skin::Object* object() const { return object_; }
  bool hasObject() const { return object_ != nullptr; }

  // The cached element of an object, or null.
  static SkinElement* lookupWrapper(const skin::Object* object);
  // Deletes the cached elements below object (each one's destructor takes its own subtree).
  static void deleteDescendants(const skin::Object& object);
  // Deletes every element (shut-down).
  static void deleteAll();
  // Drops the object of every cached element inside `instance`: the engine is about to destroy
  // it, or has just done so (the instance is only compared, never read). Those elements are
  // deleted with the element that skinned the copy's window, or at shut-down, unless a caller
  // deletes or binds them first.
  static void instanceDropped(const skin::Instance* instance);
  static void instanceDropped(const skin::Instance& instance) { instanceDropped(&instance); }

  // The named descendant's element; a missing one gives null, or with report an element without
  // object after asking the user to revert the skin.
  SkinElement* findChild(std::string_view name, bool report);

  std::string getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  SkinForm* owner() const { return owner_; }
  skin::WindowId window() const { return window_; }
  void setWindow(skin::WindowId window) { window_ = window; }
  // A second name the program gives the element (the id of the control that owns it).
  const std::string& getTag() const { return tag_; }
  void setStringMember(std::string tag) { tag_ = std::move(tag); }
  bool visible() const { return visible_; }
  // The next setFreeFormPosition only clears this.
  void setSkipNextMove(bool skip) { skipNextMove_ = skip; }

  // Geometry.
  int width() const;
  int height() const;
  void setWidth(int width);
  // This object's rectangle relative to reference; untouched when either has no object.
  void position(const SkinElement* reference, EdgeRect& rect) const;
  // Untouched without object.
  void minimumSize(int& width, int& height) const;
  void setVisible(bool visible);
  void redraw() const;
  void setToolTip(std::string_view text);
  // Activates every state of that name on the object and all its descendants.
  void setState(std::string_view stateName);

  // Text and its look.
  std::string getText() const;
  void setText(std::string_view text);
  void getFont(skin::Font& font) const;
  void setFont(const skin::Font& font);
  ColorRef textColor() const;
  void setTextColor(ColorRef color);
  // kNoColor for a transparent object with alpha 0.
  ColorRef backgroundColor() const;
  void setBackgroundColor(ColorRef color);
  void setBackgroundAlpha(std::uint8_t alpha);
  // A line of that colour under the text; kNoColor for none.
  void setUnderlineColor(ColorRef color);
  // The text colour, background and underline the skin gives the object, after the setters above.
  void restoreSkinColors();
  // The justification value (callers pass 5: centred both ways).
  void setStaticValue(int value);
  // The extent of text in the object's font; untouched without object.
  void textExtent(std::string_view text, int& width, int& height) const;

  // Radios, checks, buttons.
  bool isChecked() const;
  void setChecked(bool checked);
  // True disables the object.
  void setDisabled(bool disabled);

  // "button", "static", "scrollBar", "radio", "freeform"; "ERROR" for any other object.
  std::string typeName() const;
  // Starts moving the window of a free-form object from the cursor's screen position.
  void setFreeFormPosition(skin::WindowId window, int screenX, int screenY);
  // Shows a pop-up menu at a screen point over a free-form object: the chosen id, 0 when dismissed.
  int showFreeFormMenu(const skin::Menu& menu, int screenX, int screenY);
  // 1 on the upper arrow, 2 on the lower arrow of a scroll bar, else 0 (window coordinates).
  int scrollBarHitTest(int x, int y) const;

 private:
  friend class SkinElementStore;
  // Only the store makes and deletes elements.
  SkinElement(SkinElementStore& store, SkinForm* owner, skin::Object* object);
  // Deletes the cached elements of the object's descendants too.
  ~SkinElement();

  // What an accessor needs of the object (any one of them will do).
  enum Support : unsigned { kStatic = 1, kButton = 2, kRadio = 4, kFreeForm = 8 };
  // The object when it supports the accessor; null without object, or after reporting
  // failure + the element's name when it does not.
  skin::Object* supporting(unsigned support, std::string_view failure) const;
  void report(const std::string& text) const;
  // Deletes the elements whose objects went with the copy that form skinned.
  void deleteOrphansOf(const SkinElement* form);
  void enterCache();
  void leaveCache();

  SkinElementStore& store_;
  std::string name_;
  SkinForm* owner_;
  skin::Object* object_ = nullptr;
  const skin::Instance* instance_ = nullptr;  // the copy object_ lives in
  skin::WindowId window_ = 0;
  std::string tag_;
  bool visible_ = true;
  bool skipNextMove_ = false;
};

}  // namespace kestrane
