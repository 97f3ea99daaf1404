/*
 * Keeps a content window as a panel in a group: opens and collapses it, sizes it by its lower edge
 * and carries it by its caption. create installs the frame in its window first and builds it
 * afterwards. hwnd_ is the window the panel is placed by and ownWindow_ the one it made; they
 * differ during a drag, when the shared drop indicator holds the panel's place. Caption press,
 * mouse moves and release run that drag over the state in PanelShared, and the release docks the
 * panel or hands its window to a floating frame.
 */
#include "kestrane/link/windows/PanelFrame.h"

#include <algorithm>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FrameSkin.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsState.h"

namespace kestrane {
namespace {

PanelShared& shared() { return WindowsState::instance().panels; }

// Runs its body once, until releaseShared clears made; callers may therefore ask at any time, and
// the panels share one indicator and one set of insets.
void makeShared() {
  PanelShared& s = shared();
  if (s.made) return;
  s.made = true;
  FrameWindows& windows = frameWindows();
  s.indicator =
      windows.createWindow(FrameWindows::Kind::DropIndicator, 0, {0, 0, PanelFrame::kContentWidth, 60}, nullptr);
  if (SkinForm* skin = skinForm(); skin != nullptr && s.indicator != 0)
    s.indicatorForm = skin->getElement(s.indicator, "DropTarget");
  s.text = templateInsets("PanelFrameText", "PanelContentArea");
  s.width = PanelFrame::kContentWidth + s.text.width;
}

// Marks a panel busy (its size handlers rest) for a scope.
class BusyHold {
 public:
  // The destructor restores the value found here rather than false, so a hold taken inside another
  // busy stretch, as when build calls setContentDisplayed, does not end the outer one early.
  explicit BusyHold(bool& busy) : busy_(busy), saved_(busy) { busy_ = true; }
  ~BusyHold() { busy_ = saved_; }
  BusyHold(const BusyHold&) = delete;
  BusyHold& operator=(const BusyHold&) = delete;

 private:
  bool& busy_;
  bool saved_;
};

}  // namespace

// The frame is installed before build because build works through window(). The old frame stays
// alive until build is done; it then goes to the caller through replaced, or is destroyed on
// return when replaced is null.
PanelFrame* PanelFrame::create(ContentWindow& window, PanelGroup* group, bool insertAtDrop,
                               std::unique_ptr<BaseFrame>* replaced) {
  std::unique_ptr<PanelFrame> owned(new PanelFrame(window, group));
  PanelFrame* frame = owned.get();
  std::unique_ptr<BaseFrame> old = window.installFrame(std::move(owned));
  frame->build(insertAtDrop);
  if (replaced != nullptr) *replaced = std::move(old);
  return frame;
}

PanelFrame::PanelFrame(ContentWindow& window, PanelGroup* group) : BaseFrame(window), group_(group) {}

void PanelFrame::build(bool insertAtDrop) {
  makeShared();
  PanelShared& s = shared();
  ContentWindow& content = *window();
  FrameWindows& windows = frameWindows();

  if (group_ == nullptr) {
    // A placeholder: the drop indicator stands for it.
    hwnd_ = s.indicator;
    windows.lower(hwnd_);
    const EdgeRect at = windows.rect(hwnd_);
    windows.setRect(hwnd_, {at.left, at.top, at.left + kContentWidth, at.top + content.height() + extraHeight()});
  } else {
    ownWindow_ = hwnd_ =
        windows.createWindow(FrameWindows::Kind::PanelFrame, group_->window(), {0, 0, s.width, 5}, this);
    windows.setTitle(hwnd_, content.getTitle());
    windows.setSizingBorder(hwnd_, content.has(kWindowResizable));
    if (SkinForm* skin = skinForm(); skin != nullptr && hwnd_ != 0) {
      std::string formName = "PanelFrame" + content.getFrameStyle();
      if (skin->findObject(formName, false) == nullptr) formName = "PanelFrame";
      form_ = skin->getElement(hwnd_, formName);
      addElement(form_);
      if (SkinElement* title = form_->findChild("Title", false)) title->setText(content.getTitle());
    }
  }

  // The drop position is the one the last updateDropIndicator or caption press left in the shared
  // state. With no drop group there, this branch puts the panel nowhere.
  if (insertAtDrop) {
    if (PanelGroup* target = s.dropGroup) target->movePanel(this, s.dropIndex);
  } else if (group_ != nullptr) {
    group_->addPanel(this);
  }

  // Read before setContentDisplayed writes the attribute back below; any value but "f" means open.
  open_ = content.getSettingsNode()->getAttribute("open") != "f";
  {
    WindowSettingsEdit edit(content);
    edit.set("height", intToString(content.height()));
  }
  content.create(hwnd_, s.text.childLeft, s.text.childTop);
  content.resizeTo(kContentWidth, content.height());

  setContentDisplayed(open_);
  content.settingsChanged(0);
  if (!isPlaceholder() && content.isVisibleSetting()) {
    windows.show(hwnd_, true);
    // The column keeps its place: panels coming while it fills at the start would otherwise leave
    // it scrolled down to the last one, the first ones out of view. Exposing a panel scrolls.
    content.onActivate();
  }
  // Only now may onSized and onSizeEnd act: the sizes set while building are not the player's.
  busy_ = false;
}

// A drag still running is ended first, since it points at this frame. The window's events are cut
// off before the skin element, the group and at last the window itself go, so that none of these
// steps calls back into a half-destroyed frame.
PanelFrame::~PanelFrame() {
  destroying_ = true;
  PanelShared& s = shared();
  if (s.dragging == this) endDrag();
  if (s.dropIndex == this) s.dropIndex = nullptr;
  FrameWindows& windows = frameWindows();
  if (ownWindow_ != 0) windows.setEvents(ownWindow_, nullptr);
  if (form_ != nullptr) {
    if (SkinForm* skin = skinForm()) skin->destroyElement(form_);
  }
  leaveGroup();
  if (ownWindow_ != 0) windows.destroyWindow(ownWindow_);
}

// group_ is cleared before the group is told, so a call back into leaveGroup from removePanel
// returns at once.
void PanelFrame::leaveGroup() {
  if (group_ == nullptr) return;
  PanelGroup* group = group_;
  group_ = nullptr;
  group->removePanel(this);
}

void PanelFrame::show(bool visible) {
  frameWindows().show(hwnd_, visible);
  if (group_ != nullptr) group_->relayout();
}

void PanelFrame::contentRemoved() {
  if (hwnd_ == 0) {
    showPopupMessage("Null window handle in PanelFrame::ContentRemoved", "Error");
    return;
  }
  // The content's windows show in their next frame.
  frameWindows().showChildren(hwnd_, true);
  leaveGroup();
}

// A collapsed panel reports the height it would have when open: with a bar from 100 to 120 and
// content 150 high, the bottom becomes 270.
EdgeRect PanelFrame::getRect() const {
  EdgeRect rect = frameWindows().screenRect(hwnd_);
  if (!open_ && window() != nullptr) rect.bottom += window()->height();
  return rect;
}

int PanelFrame::extraWidth() const { return shared().text.width; }

int PanelFrame::extraHeight() const { return shared().text.height; }

std::string PanelFrame::settingsGroupName() const {
  return group_ != nullptr && group_ == PanelGroup::right() ? "right" : "left";
}

void PanelFrame::expose(int /*percent*/) {
  ContentWindow* content = window();
  if (content == nullptr) return;
  content->setVisible(true);
  setContentDisplayed(true);
  if (group_ != nullptr) {
    group_->ensureVisible(this);
    if (!group_->isOpen()) group_->setOpenState(true, true);
  }
  frameWindows().flash(hwnd_);
}

void PanelFrame::sendToBack() { frameWindows().lower(hwnd_); }

void PanelFrame::setTitle(const std::string& title, const std::string& /*fullTitle*/) {
  frameWindows().setTitle(ownWindow_, title);
  if (form_ == nullptr) return;
  if (SkinElement* shown = form_->findChild("Title", false)) shown->setText(title);
  form_->redraw();
}

// Does nothing while the mouse is captured, so a click during a drag does not toggle the panel;
// returns 1 only when it did toggle.
int PanelFrame::onClick(SkinElement* /*element*/) {
  if (frameWindows().mouseCaptured()) return 0;
  setContentDisplayed(!open_);
  return 1;
}

void PanelFrame::onCaptionClick() {
  if (!frameWindows().mouseCaptured()) setContentDisplayed(!open_);
}

void PanelFrame::setContentDisplayed(bool open) {
  if (hwnd_ == 0 || window() == nullptr) {
    showPopupMessage("Null window handle in PanelFrame::SetContentDisplayed", "Error");
    return;
  }
  ContentWindow& content = *window();
  FrameWindows& windows = frameWindows();
  windows.showChildren(hwnd_, open);
  if (form_ != nullptr) form_->setState(open ? "PanelExpand" : "PanelCollapse");
  // Held over the resize below: a collapsed panel is only extraHeight() high, and onSized would
  // turn that into a content height of 0 and lose the height to open to again.
  BusyHold hold(busy_);
  {
    WindowSettingsEdit edit(content);
    edit.set("open", open ? "t" : "f");
  }
  // Must come before the rectangle is set, because panelHeight() reads open_.
  open_ = open;
  const EdgeRect at = windows.rect(hwnd_);
  windows.setRect(hwnd_, {at.left, at.top, at.left + panelWidth(), at.top + panelHeight()});
  if (ownWindow_ != 0) windows.setSizingBorder(ownWindow_, open && content.has(kWindowResizable));
  if (group_ != nullptr) group_->relayout();
}

// With insets of 20 and content 150 high, an open panel is 170 and a collapsed one 20. Without a
// skin element, as for a placeholder, the window's present height is taken instead.
int PanelFrame::panelHeight() const {
  if (form_ != nullptr) {
    if (!open_ || window() == nullptr) return extraHeight();
    return window()->height() + extraHeight();
  }
  return frameWindows().rect(hwnd_).height();
}

// Moves hwnd_, so during a drag the group's layout places the indicator and leaves the dragged
// panel alone.
void PanelFrame::setPosition(int x, int y) {
  FrameWindows& windows = frameWindows();
  const EdgeRect at = windows.rect(hwnd_);
  windows.setRect(hwnd_, {x, y, x + at.width(), y + at.height()});
}

// Leaves the old group and changes the parent window, but does not enter the panel in the new
// group's list.
void PanelFrame::setGroup(PanelGroup* group, WindowId parent) {
  if (group == group_) return;
  leaveGroup();
  group_ = group;
  frameWindows().setParent(hwnd_, parent);
}

// Looks from the panel's own bottom left corner; null when it has no group.
PanelFrame* PanelFrame::indexInGroup() const {
  if (group_ == nullptr) return nullptr;
  const EdgeRect at = frameWindows().screenRect(hwnd_);
  return group_->panelAt(at.left, at.bottom, this);
}

// With insets of 20, a height of 170 gives the content 150, and a height of 15 gives 0 instead of
// -5. The new height is not stored until onSizeEnd.
void PanelFrame::onSized(int /*width*/, int height) {
  if (busy_ || window() == nullptr) return;
  // The content takes what the panel's skin leaves of the new height.
  const int contentHeight = std::max(height - extraHeight(), 0);
  if (destroying_) return;
  window()->resizeTo(kContentWidth, contentHeight);
  if (group_ != nullptr) group_->relayout();
}

void PanelFrame::onSizeEnd() {
  if (busy_ || window() == nullptr) return;
  WindowSettingsEdit edit(*window());
  edit.set("height", intToString(window()->height()));
}

unsigned PanelFrame::sizingEdges() const {
  return open_ && window() != nullptr && window()->has(kWindowResizable) ? unsigned{kSizeBottom} : 0u;
}

void PanelFrame::onChildPress(int /*button*/) {
  if (window() != nullptr) window()->activateByPlayer();
}

void PanelFrame::onCloseRequest() {
  if (window() != nullptr) window()->setVisible(false);
}

void PanelFrame::onMiddleUp() {
  if (window() != nullptr && window()->canHide()) window()->setVisible(false);
}

// The window is gone already, so the handles are dropped without destroying anything. During a
// drag hwnd_ is the indicator, which still exists and is kept.
void PanelFrame::onWindowGone() {
  if (hwnd_ == ownWindow_) hwnd_ = 0;
  ownWindow_ = 0;
  form_ = nullptr;
}

// The right group is tried before the left. A window that cannot dock, or a frame without content,
// stays with its present group wherever the pointer is.
PanelGroup* PanelFrame::updateDropIndicator(skin::Point screen) {
  PanelShared& s = shared();
  ContentWindow* content = window();
  FrameWindows& windows = frameWindows();
  PanelGroup* target = nullptr;
  if (content != nullptr && content->has(kWindowDockable)) {
    for (PanelGroup* group : {PanelGroup::right(), PanelGroup::left()}) {
      if (group != nullptr && group->containsPoint(screen.x, screen.y)) {
        target = group;
        break;
      }
    }
  } else {
    target = group_;
  }
  s.dropGroup = target;
  // Outside the groups the panel leaves its group at once, so the others can close the gap while
  // it is carried.
  if (target == nullptr) {
    windows.show(s.indicator, false);
    leaveGroup();
    return nullptr;
  }
  PanelFrame* index = target->panelAt(screen.x, screen.y, this);
  if (index != s.dropIndex) {
    s.dropIndex = index;
    if (content != nullptr) content->removeDetachSetting();
  }
  target->movePanel(this, s.dropIndex);
  windows.show(s.indicator, true);
  return target;
}

// Refused for placeholders and while any panel or floating frame is being dragged, as the
// indicator and the drag state serve one drag at a time.
bool PanelFrame::onCaptionPress(skin::Point screen) {
  PanelShared& s = shared();
  if (isPlaceholder() || window() == nullptr || s.dragging != nullptr || FloatFrame::dragged() != nullptr) return false;
  window()->activateByPlayer();
  FrameWindows& windows = frameWindows();
  windows.captureMouse(ownWindow_);
  // Taken while hwnd_ is still the panel's own window; the rectangles below are likewise read
  // before the windows change parents.
  s.dropIndex = indexInGroup();
  s.startGroup = group_;
  s.dropGroup = group_;

  const EdgeRect onScreen = windows.screenRect(ownWindow_);
  const EdgeRect inGroup = windows.rect(ownWindow_);
  s.grab = {screen.x - onScreen.left, screen.y - onScreen.top};
  s.dragImage = windows.createWindow(FrameWindows::Kind::DragImage, 0,
                                     {onScreen.left, onScreen.top, onScreen.right, onScreen.bottom - 3}, nullptr);

  // The drop indicator holds the panel's place; the panel rides in the drag image.
  hwnd_ = s.indicator;
  windows.setParent(s.indicator, group_ != nullptr ? group_->window() : 0);
  windows.setRect(s.indicator, inGroup);
  windows.lower(s.indicator);
  windows.show(s.indicator, true);
  windows.setParent(ownWindow_, s.dragImage);
  windows.setRect(ownWindow_, {0, 0, onScreen.width(), onScreen.height()});
  s.dragging = this;
  return true;
}

// The vertical grab offset is taken off before the groups are searched, the horizontal one only
// for the image. Grabbed at (10, 5) and moved to (260, 405), the panel looks for a group at (260,
// 400) and its image goes to (250, 400).
void PanelFrame::onMouseMove(skin::Point screen) {
  PanelShared& s = shared();
  if (s.dragging != this) return;
  const skin::Point at{screen.x, screen.y - s.grab.y};
  updateDropIndicator(at);
  FrameWindows& windows = frameWindows();
  const EdgeRect image = windows.rect(s.dragImage);
  const int left = at.x - s.grab.x;
  windows.setRect(s.dragImage, {left, at.y, left + image.width(), at.y + image.height()});
  windows.show(s.dragImage, true);
  windows.repaintNow(windows.mainWindow());
  windows.repaintNow(s.dragImage);
}

void PanelFrame::onMouseRelease() {
  if (shared().dragging != this) return;
  dropDragged();
}

// Gives the panel its own window back, under its present group, before the groups are asked to
// take it, since they work on hwnd_.
void PanelFrame::dropDragged() {
  PanelShared& s = shared();
  FrameWindows& windows = frameWindows();
  windows.releaseMouse(ownWindow_);
  const skin::Point cursor = windows.cursorPosition();
  skin::Point at{cursor.x, cursor.y - s.grab.y};
  hwnd_ = ownWindow_;
  if (group_ != nullptr) windows.setParent(ownWindow_, group_->window());

  ContentWindow* content = window();
  const WindowId image = s.dragImage;
  const bool dockable = content != nullptr && content->has(kWindowDockable);
  PanelGroup* landed = nullptr;
  if (dockable) {
    for (PanelGroup* group : {PanelGroup::right(), PanelGroup::left()}) {
      if (group != nullptr && group->dropPanel(at.x, at.y, this)) {
        landed = group;
        break;
      }
    }
  }
  PanelGroup* startGroup = s.startGroup;
  // Cleared before a floating frame can replace this one: the destructor would otherwise take the
  // drag as still running and end it a second time. The image's handle lives on in the local copy.
  s.dragging = nullptr;
  s.dragImage = 0;
  s.startGroup = nullptr;

  if (content != nullptr && dockable && landed == nullptr) {
    // Dropped outside the groups: the window floats where the panel was let go.
    at.x -= s.grab.x;
    const skin::Point inArea = windows.screenToClient(windows.floatArea(), at);
    content->removeDetachSetting();
    // This panel frame ends here: the floating frame replaces it.
    FloatFrame::create(*content, false, inArea.x, inArea.y, content->width(), content->height());
    content->saveLocation();
  } else {
    PanelGroup* home = landed != nullptr ? landed : group_;
    if (home != nullptr) home->relayout();
    windows.show(ownWindow_, true);
    if (landed != nullptr && landed != startGroup && content != nullptr) content->saveLocation();
  }
  hideDropIndicator();
  windows.destroyWindow(image);
}

// Breaks the drag off without a drop. The panel's window goes back under its group, if it has one,
// before the drag image that held it is destroyed.
void PanelFrame::endDrag() {
  PanelShared& s = shared();
  FrameWindows& windows = frameWindows();
  windows.releaseMouse(ownWindow_);
  hwnd_ = ownWindow_;
  if (group_ != nullptr) windows.setParent(ownWindow_, group_->window());
  hideDropIndicator();
  windows.destroyWindow(s.dragImage);
  s.dragImage = 0;
  s.dragging = nullptr;
  s.startGroup = nullptr;
}

PanelFrame* PanelFrame::dragged() { return shared().dragging; }

// Taking the indicator out of the group's window as well keeps it from depending on that window
// between drags.
void PanelFrame::hideDropIndicator() {
  FrameWindows& windows = frameWindows();
  const WindowId indicator = shared().indicator;
  windows.show(indicator, false);
  windows.setParent(indicator, 0);
}

WindowId PanelFrame::dropIndicator() {
  makeShared();
  return shared().indicator;
}

int PanelFrame::panelWidth() {
  makeShared();
  return shared().width;
}

// The skin element goes before the window it belongs to. Resetting the whole state also clears
// made, so the next makeShared builds everything anew.
void PanelFrame::releaseShared() {
  PanelShared& s = shared();
  if (s.indicatorForm != nullptr) {
    if (SkinForm* skin = skinForm()) skin->destroyElement(s.indicatorForm);
  }
  if (s.indicator != 0) frameWindows().destroyWindow(s.indicator);
  s = PanelShared{};
}

}  // namespace kestrane
