/*
 * Runs one side column of the main window: a list of panel frames stacked from top to bottom,
 * scrolled by an offset and mirrored in a settings entry. Adding, moving or dropping a panel
 * updates the list and the settings, then ends in relayout, which positions the shown panels.
 * Scroll bar and wheel input both end in setScrollPos, which changes the offset and lays out
 * again. The order exists twice: a settings load sorts the list by the entry's children, while a
 * move by the user rewrites the children from the list. The list holds plain pointers; a panel
 * frame belongs to its content window.
 */
#include "kestrane/link/windows/PanelGroup.h"

#include <algorithm>
#include <limits>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ScrollArithmetic.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FrameSkin.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/WindowsState.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

// How far the column scrolls past its last panel.
constexpr int kRoomBelow = 20;

// Any side but 0 lands in the second slot, so callers with an unchecked side must test for 0 or 1
// first, as the constructor and destructor do.
PanelGroup*& slot(int side) { return WindowsState::instance().groups[side == 0 ? 0 : 1]; }

bool shown(const PanelFrame* frame) { return frame->window() != nullptr && frame->window()->isVisibleSetting(); }

// The entry's child that records the panel: named after its window's section, with its name.
TeskDomNode* orderChild(const TeskDomNode* entry, const PanelFrame* frame) {
  // A placeholder never matches, although it carries a real window: it must not take over the
  // entry of the panel it stands for. Section and name must both agree.
  const ContentWindow* content = frame->window();
  if (entry == nullptr || content == nullptr || frame->isPlaceholder()) return nullptr;
  for (TeskDomNode* c = entry->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (c->isElement() && c->getName() == content->section() && c->getAttribute("id") == content->name()) return c;
  }
  return nullptr;
}

// Where the panel stands in the settings' order; -1 when the settings do not have it.
int orderIndex(const TeskDomNode* entry, const PanelFrame* frame) {
  // The rank counts element children only, so text between them does not matter. It is a place in
  // the settings, not in the list: with children A, B, C and only A and C in the group, C still
  // ranks 2. A null entry gives -1 before it is used.
  const TeskDomNode* child = orderChild(entry, frame);
  if (child == nullptr) return -1;
  int index = 0;
  for (const TeskDomNode* c = entry->firstChild(); c != child; c = c->nextSibling()) {
    if (c->isElement()) ++index;
  }
  return index;
}

}  // namespace

PanelGroup* PanelGroup::left() { return slot(0); }
PanelGroup* PanelGroup::right() { return slot(1); }

PanelGroup::PanelGroup(std::string name, int side) : SettingUser(-10), name_(std::move(name)), side_(side) {
  if (side_ == 0 || side_ == 1) slot(side_) = this;
  FrameWindows& windows = frameWindows();
  if (SkinForm* skin = skinForm()) {
    // The skin reports a position and a size, while createWindow takes edges, hence the sums.
    element_ = skin->createElementWindow(name_ + "Panel", 0, 0, [&](int x, int y, int width, int height) {
      return windows.createWindow(FrameWindows::Kind::Group, windows.mainWindow(), {x, y, x + width, y + height}, this);
    });
    window_ = element_->window();
    width_ = element_->hasObject() ? element_->width() : 0;
    if (window_ != 0) {
      // The size here is provisional; layout moves the bar to its place in the skin.
      scrollBar_ = windows.createWindow(FrameWindows::Kind::Plain, window_, {0, 0, 16, 100}, nullptr);
      scrollElement_ = skin->getElement(scrollBar_, "VScrollBar");
      addElement(scrollElement_);
      windows.show(scrollBar_, true);
    }
    EdgeRect area;
    if (rectInForm(element_, reportedChild(element_, name_ + "PanelArea"), area)) {
      areaLeft_ = area.left;
      areaTop_ = area.top;
      areaWidth_ = area.width();
    }
    onSwitch_ = skin->findElement(name_ + "PanelOnSwitch", false);
    toggle_ = skin->findElement(name_ + "PanelToggle", false);
    if (onSwitch_ != nullptr) addElement(onSwitch_);
    if (toggle_ != nullptr) addElement(toggle_);
  }
  // Runs after the window and the switches are set up, because loading the open state shows or
  // hides them.
  settingsChanged(kSettingsAll);
  FloatFrame::updatePanelInset(*this);
}

PanelGroup::~PanelGroup() {
  // Works on a copy, since deleting a frame can change panels_ during the loop. The search in the
  // live list comes before the pointer is used, so a frame that has already left is skipped.
  const std::vector<PanelFrame*> panels = panels_;
  for (PanelFrame* frame : panels) {
    if (std::find(panels_.begin(), panels_.end(), frame) == panels_.end()) continue;
    // A panel is its window's; one that lost its window belongs to whoever took it.
    if (ContentWindow* content = frame->window()) {
      content->releaseFrame(frame).reset();
    } else {
      removePanel(frame, false);
    }
  }
  FrameWindows& windows = frameWindows();
  // Events are cut off first, so that destroying the window below does not call back into a
  // half-destroyed group.
  if (window_ != 0) windows.setEvents(window_, nullptr);
  if (SkinForm* skin = skinForm()) {
    if (scrollElement_ != nullptr) skin->destroyElement(scrollElement_);
    if (element_ != nullptr) skin->destroyElement(element_);
  }
  if (scrollBar_ != 0) windows.destroyWindow(scrollBar_);
  if (window_ != 0) windows.destroyWindow(window_);
  // Clears the slot only while it still points here; a later group for the same side may have
  // taken it over.
  if ((side_ == 0 || side_ == 1) && slot(side_) == this) slot(side_) = nullptr;
}

TeskDomNode* PanelGroup::settingsEntry() {
  Settings* settings = Settings::instance();
  TeskDomNode* entry = settings->findEntry("panels", name_);
  return entry != nullptr ? entry : settings->createEntry("panels", "group", name_);
}

// The window shows only when the group is open and not hidden, but just the open state is stored.
// With open true and hidden true the window is gone while the settings keep "t". Pass notify as
// false when the toggle itself caused the change.
void PanelGroup::setOpenState(bool open, bool notify) {
  open_ = open;
  frameWindows().show(window_, open_ && !hidden_);
  if (onSwitch_ != nullptr) onSwitch_->setVisible(!open_);
  if (notify && toggle_ != nullptr) toggle_->setChecked(open_);
  FloatFrame::updatePanelInset(*this);
  if (TeskDomNode* entry = settingsEntry()) {
    SettingsChange change(entry);
    entry->setAttribute("open", open_ ? "t" : "f");
  }
}

void PanelGroup::setOpen(bool hidden) {
  hidden_ = hidden;
  setOpenState(open_, true);
}

// Only an explicit "f" closes the group; a missing attribute means open.
void PanelGroup::settingsChanged(std::uint32_t flags) {
  if (!(flags & kSettingsLayout)) return;
  TeskDomNode* entry = settingsEntry();
  setOpenState(entry == nullptr || entry->getAttribute("open") != "f", true);
  // The panels take the order the settings give; those the settings do not know stay last.
  std::stable_sort(panels_.begin(), panels_.end(), [entry](const PanelFrame* a, const PanelFrame* b) {
    const int ia = orderIndex(entry, a);
    const int ib = orderIndex(entry, b);
    constexpr int kUnknown = std::numeric_limits<int>::max();
    return (ia < 0 ? kUnknown : ia) < (ib < 0 ? kUnknown : ib);
  });
  relayout();
}

int PanelGroup::onClick(SkinElement* element) {
  // The skin may lack either switch, leaving its pointer null; without this test a null element
  // would match it.
  if (element == nullptr) return 0;
  if (element == toggle_) {
    // The toggle has flipped itself by the time of the click.
    setOpenState(toggle_->isChecked(), false);
    return 1;
  }
  if (element == onSwitch_) {
    setOpenState(!open_, true);
    return 1;
  }
  return 0;
}

int PanelGroup::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  if (element != scrollElement_) return 0;
  const ScrollBarState bar{0, rangeMaximum_, visibleHeight_, scrollPosition_, trackPosition};
  setScrollPos(scrollBarCommandPosition(bar, scrollCommandOf(code), kLineStep));
  return 1;
}

void PanelGroup::onWheel(int delta) { scrollByWheel(delta); }

bool PanelGroup::scrollByWheel(int delta) {
  const ScrollBarState bar{0, rangeMaximum_, visibleHeight_, scrollPosition_, 0};
  // setScrollPos limits the position, so comparing before and after tells whether the column
  // really moved.
  const int before = scrollPosition_;
  setScrollPos(wheelScrollPosition(bar, delta, 1, kLineStep));
  return scrollPosition_ != before;
}

bool PanelGroup::scrollColumnOf(const ContentWindow& window, int delta) {
  // The cast gives null for a window without a frame or in another kind of frame, and the answer
  // is then false.
  const auto* panel = dynamic_cast<const PanelFrame*>(window.frame());
  PanelGroup* group = panel != nullptr ? panel->group() : nullptr;
  return group != nullptr && group->isOpen() && !group->isHidden() && group->scrollByWheel(delta);
}

void PanelGroup::recordPanel(PanelFrame* frame) {
  ContentWindow* content = frame->window();
  // Placeholders stop here; entryFor could not find a child for one.
  if (content == nullptr || frame->isPlaceholder()) return;
  {
    WindowSettingsEdit edit(*content);
    edit.set("panel", name_);
    edit.set("frame", "panel");
  }
  entryFor(frame);
}

TeskDomNode* PanelGroup::entryFor(PanelFrame* frame) {
  ContentWindow* content = frame->window();
  TeskDomNode* entry = settingsEntry();
  if (content == nullptr || entry == nullptr) return nullptr;
  SettingsChange change(entry);
  TeskDomNode* child = orderChild(entry, frame);
  if (child == nullptr) {
    child = entry->appendChild(TeskDomNode::createElement(content->section()));
    child->setAttribute("id", content->name());
  }
  // A saved window's child stays empty; an unsaved one carries a "nosave" mark, added only when
  // the child has nothing in it, so repeated calls do not pile up marks.
  if (content->has(kWindowSave)) {
    child->deleteChildren();
  } else if (child->firstChild() == nullptr) {
    child->appendChild(TeskDomNode::createElement("nosave"));
  }
  return child;
}

void PanelGroup::placeByOrder(PanelFrame* frame) {
  // Erasing first keeps a panel that is added twice from standing in the list twice.
  std::erase(panels_, frame);
  const TeskDomNode* entry = settingsEntry();
  const int mine = orderIndex(entry, frame);
  auto at = panels_.end();
  // The panel goes before the first one with a higher rank. With ranks 0, -1, 2 in the list, rank
  // 1 lands before 2; the unknown -1 is passed over.
  if (mine >= 0) {
    at = std::find_if(panels_.begin(), panels_.end(),
                      [&](const PanelFrame* other) { return orderIndex(entry, other) > mine; });
  }
  panels_.insert(at, frame);
}

void PanelGroup::addPanel(PanelFrame* frame) {
  if (frame->group() != this) frame->setGroup(this, window_);
  // The settings get the panel before it is placed by their order, so that a new panel stays (last).
  recordPanel(frame);
  placeByOrder(frame);
  updateScrollRange();
  relayout();
}

void PanelGroup::removePanel(PanelFrame* frame, bool relayoutAfter) {
  std::erase(panels_, frame);
  if (relayoutAfter) relayout();
}

void PanelGroup::movePanel(PanelFrame* frame, PanelFrame* before) {
  if (frame->group() != this) frame->setGroup(this, window_);
  std::erase(panels_, frame);
  // Looked up after the erase, which shifts the elements. A null or absent target gives the end,
  // so the panel becomes last.
  auto at = std::find(panels_.begin(), panels_.end(), before);
  panels_.insert(at, frame);

  if (!frame->isPlaceholder()) {
    recordPanel(frame);
    TeskDomNode* entry = settingsEntry();
    TeskDomNode* child = orderChild(entry, frame);
    if (child != nullptr) {
      // The settings' order follows the list: before the next panel the settings know.
      TeskDomNode* next = nullptr;
      for (auto it = std::find(panels_.begin(), panels_.end(), frame) + 1; it != panels_.end() && next == nullptr; ++it)
        next = orderChild(entry, *it);
      SettingsChange change(entry);
      entry->insertBefore(TeskDomNode::detach(child), next);
    }
  }
  relayout();
}

bool PanelGroup::containsPoint(int screenX, int screenY) const {
  if (!open_ || hidden_) return false;
  const skin::Point p = frameWindows().screenToClient(window_, {screenX, screenY});
  // Only the horizontal position counts, so a point above or below the column is still over it.
  return p.x >= 1 && p.x < width_;
}

bool PanelGroup::dropPanel(int screenX, int screenY, PanelFrame* frame) {
  if (!open_ || hidden_) return false;
  const skin::Point p = frameWindows().screenToClient(window_, {screenX, screenY});
  if (p.x < 1 || p.x >= areaWidth_) return false;
  // The dropped frame is excluded as a target: movePanel erases it before looking for the target,
  // and would then put it last.
  movePanel(frame, panelAt(screenX, screenY, frame));
  return true;
}

// Picks the first shown panel whose top is at or below the point and whose bottom is in view. With
// tops at 0 and 100, a point at y 50 gives the second panel and one at 101 gives null. An excluded
// panel still takes up its height, because it still stands on screen.
PanelFrame* PanelGroup::panelAt(int screenX, int screenY, const PanelFrame* excluded) const {
  const skin::Point p = frameWindows().screenToClient(window_, {screenX, screenY});
  int y = areaTop_ - scrollPosition_;
  for (PanelFrame* frame : panels_) {
    if (!shown(frame)) continue;
    const int top = y;
    y += frame->panelHeight();
    if (frame == excluded) continue;
    if (top >= p.y && y >= 1) return frame;
  }
  return nullptr;
}

// The old visible height is needed for the comparison, so it is replaced only afterwards. With 500
// pixels of panels scrolled to 300, growing from 200 to 400 pulls the position back to 100, and
// growing to 600 pulls it to 0.
void PanelGroup::layout(int x, int y, int height) {
  FrameWindows& windows = frameWindows();
  windows.setRect(window_, {x, y, x + width_, y + height});
  // A taller column shows as much of its panels as it can, from its top once they fit: the place it
  // was scrolled to while it was shorter would keep its top out of view with room to spare below.
  if (height > visibleHeight_) scrollPosition_ = std::clamp(scrollPosition_, 0, std::max(totalHeight_ - height, 0));
  visibleHeight_ = height;
  if (SkinForm* skin = skinForm(); skin != nullptr && window_ != 0) {
    // The group's skin follows the new height (anchors), so the scroll bar's place does too.
    skin->engine().resize(window_, {width_, height});
    EdgeRect bar;
    // The skin name uses the first letter of the group's name: "Left" looks for "LPScroll".
    if (rectInForm(element_, reportedChild(element_, name_.substr(0, 1) + "PScroll"), bar))
      windows.setRect(scrollBar_, bar);
  }
  updateScrollRange();
  relayout();
}

void PanelGroup::relayout() {
  int y = areaTop_ - scrollPosition_;
  for (PanelFrame* frame : panels_) {
    if (!shown(frame)) continue;
    frame->setPosition(areaLeft_, y);
    y += frame->panelHeight();
  }
  // Adding the scroll position back makes the total independent of scrolling: area top 10,
  // position 30 and panels of 100 and 60 run from -20 to 140, a total of 170. It is stored before
  // updateScrollRange, which may call relayout again; that inner pass finds the total unchanged
  // and the recursion ends.
  if (y + scrollPosition_ != totalHeight_) {
    totalHeight_ = y + scrollPosition_;
    updateScrollRange();
  }
  frameWindows().repaintNow(window_);
}

void PanelGroup::updateScrollRange() {
  // The maximum is inclusive, hence the -1. It never falls short of the present view's end: height
  // 300, position 100 and a total of 250 give 399, not 269.
  rangeMaximum_ = std::max(visibleHeight_ + scrollPosition_, totalHeight_ + kRoomBelow) - 1;
  const ScrollBarState bar{0, rangeMaximum_, visibleHeight_, scrollPosition_, 0};
  if (scrollElement_ != nullptr && scrollElement_->object() != nullptr)
    scrollElement_->object()->setScrollState({0, rangeMaximum_, visibleHeight_, scrollPosition_});
  const int position = clampScrollPosition(bar, scrollPosition_);
  if (position != scrollPosition_) {
    scrollPosition_ = position;
    relayout();
  }
}

void PanelGroup::setScrollPos(int position) {
  const ScrollBarState bar{0, rangeMaximum_, visibleHeight_, scrollPosition_, 0};
  position = clampScrollPosition(bar, position);
  // An unchanged position stops here, which spares a layout and repaint at the ends of the range.
  if (position == scrollPosition_) return;
  scrollPosition_ = position;
  if (scrollElement_ != nullptr && scrollElement_->object() != nullptr)
    scrollElement_->object()->setScrollState({0, rangeMaximum_, visibleHeight_, scrollPosition_});
  relayout();
}

void PanelGroup::ensureVisible(PanelFrame* frame) {
  const EdgeRect rect = frame->getRect();
  const int top = frameWindows().screenToClient(window_, {rect.left, rect.top}).y;
  const int bottom = top + rect.height();
  // The client position already includes the scrolling, so the gap to the area's top is the
  // distance to scroll: area top 10 and panel top -30 move the position back by 40.
  if (top < areaTop_) {
    setScrollPos(scrollPosition_ - (areaTop_ - top));
  } else if (bottom - areaTop_ > visibleHeight_) {
    setScrollPos(scrollPosition_ + bottom - areaTop_ - visibleHeight_);
  }
}

}  // namespace kestrane
