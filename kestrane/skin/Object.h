#pragma once

#include "kestrane/skin/Appearance.h"
#include "kestrane/skin/ObjectDef.h"
#include "kestrane/skin/ScrollBarLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::skin {

class Instance;

// A live skin object: one copy of an ObjectDef inside an Instance (a bound window's form, or
// the skin's own root copy). Everything the client reads and sets lives here; every change that
// shows asks the window side to repaint the object.
class Object {
 public:
  Object(const ObjectDef& def, Instance& instance, Object* parent);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Identity and tree.
  const std::string& name() const { return def_->name; }
  ObjectKind kind() const { return def_->kind; }
  const ObjectDef& definition() const { return *def_; }
  Instance& instance() const { return *instance_; }
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // The first descendant of that name, depth first in file order (not this object itself).
  Object* findDescendant(std::string_view name) const;
  bool isDescendantOf(const Object& ancestor) const;

  // Geometry. rect() is relative to the parent; windowRect() to the instance's root, which
  // fills the bound window.
  const Rect& rect() const { return rect_; }
  void setRect(const Rect& rect);
  int width() const { return rect_.width; }
  int height() const { return rect_.height; }
  void setWidth(int width);
  Rect windowRect() const;
  // This object's rectangle in the coordinates of `reference` (both of any instance).
  Rect rectRelativeTo(const Object& reference) const;
  Size minimumSize() const { return minimumSize_; }
  Anchors anchors() const { return def_->anchors; }

  // Visibility: visible() is the object's own flag, shown() also asks every ancestor.
  bool visible() const { return visible_; }
  bool shown() const;
  void setVisible(bool visible);
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(std::string text);
  // The tip the pointer shows over the object: its own, else its whole text while the window side
  // draws that cut short to fit (with "…"); empty for none.
  const std::string& shownToolTip() const { return toolTip_.empty() && textCut_ ? text_ : toolTip_; }
  // The window side tells, as it draws the object, whether its text was cut.
  void noteTextCut(bool cut) const { textCut_ = cut; }

  // Named states.
  const std::vector<NamedState>& states() const { return def_->states; }
  const NamedState* activeState() const;
  // Makes the state of that name active on this object and every descendant that has one.
  void applyState(std::string_view name);
  // Makes one state of this object active by its index in states(); false when out of range.
  bool activateState(int index);

  // Text and its look.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return base_.font; }
  void setFont(const Font& font);
  Color textColor() const { return base_.textColor; }
  void setTextColor(Color color);
  int justification() const { return base_.justification; }
  void setJustification(int value);
  Color underlineColor() const { return base_.underlineColor; }
  void setUnderlineColor(Color color);
  // The text colour, the fill and the underline back to what the skin gives the object.
  void restoreColors();

  // Background: the fill's colour (a gradient's first colour) with its alpha.
  Color backgroundColor() const { return base_.fill.from; }
  bool transparent() const { return def_->transparent; }
  // Makes the fill this plain colour, alpha included.
  void setBackgroundColor(Color color);
  void setBackgroundAlpha(std::uint8_t alpha);

  // Enabled and checked.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // False when it or any ancestor is disabled.
  bool usable() const;
  bool checked() const { return checked_; }
  // Checking a radio clears the rest of its group.
  void setChecked(bool checked);
  const std::string& group() const { return def_->group; }
  bool isHighlight() const { return def_->highlight; }
  Role role() const { return def_->role; }

  // Drawing. baseAppearance() is the object's own look (as the client may have changed it);
  // appearance() adds the active state and the look for hover, pressed, disabled, checked.
  const Appearance& baseAppearance() const { return base_; }
  Appearance appearance() const;
  bool hovered() const;
  bool pressed() const;  // pressed and the pointer still over it

  // Scroll bars.
  const ScrollState& scrollState() const { return scroll_; }
  void setScrollState(const ScrollState& state);
  ScrollBarLayout scrollBarLayout() const;  // relative to this object
  Appearance partAppearance(ScrollPart part) const;

  // The innermost shown object at `p` (in parent coordinates), or null.
  Object* hitTest(Point p);
  // Asks the window side to repaint this object.
  void redraw() const;

 private:
  friend class Instance;
  void layoutChildren();
  void setDesignRect(const Rect& rect);
  int preorder_ = 0;  // position in the instance's depth-first order
  int subtreeEnd_ = 0;

  const ObjectDef* def_;
  Instance* instance_;
  Object* parent_;
  std::vector<std::unique_ptr<Object>> children_;

  Rect rect_;
  Rect designRect_;
  Size designParent_;
  Size minimumSize_;
  bool visible_;
  bool enabled_;
  bool checked_;
  int activeState_ = -1;
  std::string toolTip_;
  std::string text_;
  // Drawn cut: what the window side last drew, which the object's looks do not decide.
  mutable bool textCut_ = false;
  Appearance base_;
  ScrollState scroll_;
};

}  // namespace kestrane::skin
