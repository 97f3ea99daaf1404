/*
 * Lists content windows as rows of a label and three check boxes, and passes the player's clicks
 * on to the window of the row. Control ids tie both directions together: addRow hands them out and
 * creates the controls, and the event handlers find the row again by id. The controls sit in a
 * rows window that can be taller than the panel, and scrolling moves that window up and down
 * inside the frame window. Adding or removing a row goes through resize to updateScrollBar, which
 * brings scroll position, bar and rows window back into agreement.
 */
#include "kestrane/link/windows/WindowsPanel.h"

#include <algorithm>
#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ScrollArithmetic.h"
#include "kestrane/link/windows/FrameSkin.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

// Runs while the base class is being constructed, so it reads the skin directly and falls back to
// 220 when there is no skin or no drawn "Dialog".
int defaultHeight() {
  SkinForm* skin = skinForm();
  SkinElement* dialog = skin != nullptr ? skin->findObject("Dialog", false) : nullptr;
  return dialog != nullptr && dialog->hasObject() ? dialog->height() : 220;
}

// The log boxes' tip while no part of the client writes window logs.
constexpr const char* kNothingLogged = "Nothing is logged yet: window logs are not written.";

// Only the template's height is used vertically, its top is ignored: {10, 4, 90, 24} placed at y
// 44 gives {10, 44, 90, 64}.
EdgeRect rowRect(const EdgeRect& templateRect, int y) {
  return {templateRect.left, y, templateRect.right, y + templateRect.height()};
}

}  // namespace

WindowsPanel* WindowsPanel::instance() {
  bool created = false;
  WindowsPanel& panel = obtain(&created);
  // Placement is tried only by the call that made the panel, so later calls do not move it. The
  // right group is the fallback when the panel's own settings yield no frame; without that group
  // the panel stays unplaced.
  if (created && panel.placeInFrame(FrameKind::NoChange) == nullptr) {
    if (PanelGroup* right = PanelGroup::right()) PanelFrame::create(panel, right, false);
  }
  return &panel;
}

WindowsPanel::WindowsPanel()
    : ContentWindow(kWindowSave | kWindowDockable | kWindowDetachable | kWindowResizable, "builtin", "windows",
                    "Windows", "", PanelFrame::kContentWidth, defaultHeight(), "Dialog") {
  readGeometry();
}

WindowsPanel::~WindowsPanel() {
  FrameWindows& windows = frameWindows();
  // Events are cut off first, so that tearing down the windows below cannot call back into a panel
  // that is already partly destroyed.
  for (WindowId window : {frameWindow_, rowsWindow_, scrollBar_}) {
    if (window != 0) windows.setEvents(window, nullptr);
  }
  if (SkinForm* skin = skinForm()) {
    for (SkinElement* element : {scrollElement_, rowsElement_, frameElement_}) {
      if (element != nullptr) skin->destroyElement(element);
    }
  }
  // The rows and the scroll bar go with the frame window.
  if (frameWindow_ != 0) windows.destroyWindow(frameWindow_);
}

// Called from the constructor, before any window exists, because create and addRow take their
// measurements from here. Whatever the skin lacks keeps its default from the class.
void WindowsPanel::readGeometry() {
  SkinForm* skin = skinForm();
  SkinElement* rowTemplate = skin != nullptr ? skin->findObject("WindowsPanel", false) : nullptr;
  if (rowTemplate != nullptr) {
    rectInForm(rowTemplate, reportedChild(rowTemplate, "WPLineLabel"), labelRect_);
    rectInForm(rowTemplate, reportedChild(rowTemplate, "WPVisible"), shownRect_);
    rectInForm(rowTemplate, reportedChild(rowTemplate, "WPLog"), loggedRect_);
    rectInForm(rowTemplate, reportedChild(rowTemplate, "WPDetach"), detachedRect_);
  }
  // A label without height would put all rows on top of each other, so the default row height
  // stays in that case.
  if (labelRect_.height() > 0) rowHeight_ = labelRect_.height();
  firstRowTop_ = labelRect_.top;
  // With no rows yet, the used height is just the gap above the first row; addRow and removeRow
  // change it by one row height each.
  rowsHeight_ = firstRowTop_;
  SkinElement* bar = skin != nullptr ? skin->findObject("VScrollBar", false) : nullptr;
  if (bar != nullptr && bar->hasObject()) barWidth_ = bar->width();
}

void WindowsPanel::create(WindowId parent, int x, int y) {
  FrameWindows& windows = frameWindows();
  const EdgeRect whole{x, y, x + width(), y + height()};
  // A repeated call only moves the existing windows to the new parent and place, which keeps the
  // rows, their controls and the scroll position.
  if (frameWindow_ != 0) {
    windows.setParent(frameWindow_, parent);
    windows.setRect(frameWindow_, whole);
    return;
  }
  using Kind = FrameWindows::Kind;
  frameWindow_ = windows.createWindow(Kind::Plain, parent, whole, this);
  rowsWindow_ = windows.createWindow(Kind::Plain, frameWindow_, {0, 0, width() - barWidth_, rowsHeight_}, this);
  scrollBar_ = windows.createWindow(Kind::Plain, frameWindow_, {width() - barWidth_, 0, width(), height()}, nullptr);
  if (SkinForm* skin = skinForm()) {
    if (frameWindow_ != 0) frameElement_ = skin->getElement(frameWindow_, "Transparent");
    if (rowsWindow_ != 0) rowsElement_ = skin->getElement(rowsWindow_, "WPBackground");
    if (scrollBar_ != 0) {
      scrollElement_ = skin->getElement(scrollBar_, "VScrollBar");
      addElement(scrollElement_);
    }
  }
  windows.show(frameWindow_, true);
  windows.show(rowsWindow_, true);
  updateScrollBar();
}

void WindowsPanel::resize(int width, int height) {
  if (frameWindow_ == 0) return;
  FrameWindows& windows = frameWindows();
  const EdgeRect at = windows.rect(frameWindow_);
  windows.setRect(frameWindow_, {at.left, at.top, at.left + width, at.top + height});
  // The rows window starts above the frame by the scrolled distance, so a resize does not jump
  // back to the first row.
  windows.setRect(rowsWindow_, {0, -scrollPosition_, width - barWidth_, rowsBottom()});
  windows.setRect(scrollBar_, {width - barWidth_, 0, width, height});
  updateScrollBar();
}

WindowsPanel::Row* WindowsPanel::rowOf(const ContentWindow* window) {
  auto it = std::find_if(rows_.begin(), rows_.end(), [window](const Row& r) { return r.window == window; });
  return it == rows_.end() ? nullptr : &*it;
}

// Matches any of the four controls of a row, so callers must still check which one it was. The
// index is written only on a match, and the returned pointer lasts only until the rows change.
WindowsPanel::Row* WindowsPanel::rowWithControl(int controlId, int& row) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    if (controlId == r.label || controlId == r.shown || controlId == r.logged || controlId == r.detached) {
      row = static_cast<int>(i);
      return &rows_[i];
    }
  }
  return nullptr;
}

void WindowsPanel::placeRow(const Row& row, int y) {
  FrameWindows& windows = frameWindows();
  windows.moveControl(rowsWindow_, row.label, rowRect(labelRect_, y));
  windows.moveControl(rowsWindow_, row.shown, rowRect(shownRect_, y));
  windows.moveControl(rowsWindow_, row.logged, rowRect(loggedRect_, y));
  windows.moveControl(rowsWindow_, row.detached, rowRect(detachedRect_, y));
}

void WindowsPanel::addRow(ContentWindow* window) {
  if (window == nullptr) return;
  if (rowOf(window) != nullptr) {
    setRowTitle(window, window->getTitle());
    debugMessage("Attempted to add [" + window->name() + "] to windows panel again", true);
    return;
  }
  // Each row has ids of its own, however many rows there are.
  Row row{window, nextControlId_, nextControlId_ + 1, nextControlId_ + 2, nextControlId_ + 3};
  // The first row takes 0x1000 to 0x1003 and the next begins at 0x1004. Removing a row does not
  // give its ids back, so a remaining row cannot share an id with a new one.
  nextControlId_ += 4;
  FrameWindows& windows = frameWindows();
  // The bottom of the last row is the top of the new one: with a first top of 4 and rows of 20,
  // the rows start at 4, 24 and 44.
  const int y = rowsHeight_;
  windows.createLabel(rowsWindow_, row.label, rowRect(labelRect_, y), window->getTitle());
  windows.createCheckBox(rowsWindow_, row.shown, rowRect(shownRect_, y));
  windows.createCheckBox(rowsWindow_, row.logged, rowRect(loggedRect_, y));
  windows.createCheckBox(rowsWindow_, row.detached, rowRect(detachedRect_, y));
  // The boxes have no heading: each says what it does.
  windows.setControlToolTip(rowsWindow_, row.shown, "Show this window");
  windows.setControlToolTip(
      rowsWindow_, row.logged,
      windowLogHooks().windowLogsWritten() ? "Write this window's text to the log file" : kNothingLogged);
  windows.setControlToolTip(rowsWindow_, row.detached, "Float this window on the desktop");
  if (!window->canHide()) windows.setControlEnabled(rowsWindow_, row.shown, false);
  if (!window->canLog()) windows.setControlEnabled(rowsWindow_, row.logged, false);
  rows_.push_back(row);
  // Must follow the push_back, since updateRowChecks looks the window up in the rows and does
  // nothing when it is not found.
  updateRowChecks(window);
  rowsHeight_ += rowHeight_;
  resize(width(), height());
}

void WindowsPanel::removeRow(ContentWindow* window) {
  auto it = std::find_if(rows_.begin(), rows_.end(), [window](const Row& r) { return r.window == window; });
  if (it == rows_.end()) return;
  FrameWindows& windows = frameWindows();
  for (int control : {it->label, it->shown, it->logged, it->detached}) windows.destroyControl(rowsWindow_, control);
  // Rows above the gap keep their places; those after it move up by one. With a first top of 4 and
  // rows of 20, removing the second of three moves the third from 44 to 24.
  it = rows_.erase(it);
  for (; it != rows_.end(); ++it) {
    const int index = static_cast<int>(it - rows_.begin());
    placeRow(*it, firstRowTop_ + index * rowHeight_);
  }
  rowsHeight_ -= rowHeight_;
  resize(width(), height());
}

void WindowsPanel::updateRowChecks(ContentWindow* window) {
  const Row* row = rowOf(window);
  if (row == nullptr) return;
  FrameWindows& windows = frameWindows();
  windows.setChecked(rowsWindow_, row->shown, window->isVisibleSetting());
  // The box needs both the window's setting and an open log file, so a window set to log shows
  // unticked until the log is started.
  windows.setChecked(rowsWindow_, row->logged, window->isLogging() && windowLogHooks().logOpen());
  windows.setChecked(rowsWindow_, row->detached, window->isDetached());
}

void WindowsPanel::setRowTitle(ContentWindow* window, const std::string& title) {
  if (const Row* row = rowOf(window)) frameWindows().setControlText(rowsWindow_, row->label, title);
}

// The index is a position in the current list, so it shifts when an earlier row is removed; it is
// not a control id.
ContentWindow* WindowsPanel::findWindow(std::size_t row) {
  if (row < rows_.size()) return rows_[row].window;
  reportMissingRow(std::to_string(row));
  return nullptr;
}

void WindowsPanel::reportMissingRow(const std::string& id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    debugMessage("ContentWindow id=" + rows_[i].window->name() + " panel id=" + std::to_string(i), true);
  showPopupMessage("window not found id=" + id, "Error");
}

void WindowsPanel::onCheckBox(int controlId, bool checked) {
  int index = -1;
  const Row* row = rowWithControl(controlId, index);
  if (row == nullptr) {
    reportMissingRow(std::to_string(controlId));
    return;
  }
  ContentWindow* window = row->window;
  if (controlId == row->shown) {
    if (checked)
      window->expose(10);
    else
      window->setVisible(false);
  } else if (controlId == row->logged) {
    bool on = checked;
    WindowLogHooks& hooks = windowLogHooks();
    if (!hooks.windowLogsWritten()) {
      // Nothing would be written: the box stays unticked and the window's setting as it was.
      frameWindows().setChecked(rowsWindow_, row->logged, false);
    } else {
      // The log is started before the window's setting changes. If it cannot start, the box is
      // unticked again and the setting below is written as off, so box and setting agree.
      if (on && !hooks.startLog()) {
        frameWindows().setChecked(rowsWindow_, row->logged, false);
        on = false;
      }
      if (window->canLog()) window->setLogging(on);
      // The windows whose settings had them logged write into the log just started as well.
      if (on) {
        // Starting the log changes what logOpen reports, which affects the logged box of each row
        // and not just the clicked one.
        for (const Row& other : rows_) updateRowChecks(other.window);
      }
    }
  } else if (controlId == row->detached) {
    window->setDetached(checked);
    // The window's own place changed: its "location" says so from now on.
    window->saveLocation();
  }
  commandInputHooks().setInputFocusBlocked(false);
}

void WindowsPanel::onLabelPress(int controlId) {
  int index = -1;
  const Row* row = rowWithControl(controlId, index);
  // The lookup also finds a row by its check boxes, so the id is compared again to let only the
  // label bring up the window.
  if (row == nullptr || controlId != row->label) return;
  row->window->expose(100);
}

void WindowsPanel::onWheel(int delta) {
  // The panel's rows first, while they can go that way; then the column it stands in, as over the
  // rest of the column.
  if (frameWindows().isShown(scrollBar_)) {
    const int before = scrollPosition_;
    const ScrollBarState bar{0, rowsHeight_ - 1, height(), scrollPosition_, 0};
    scrollTo(wheelScrollPosition(bar, delta, 1, rowHeight_));
    // An unchanged position means the rows are already at their end in that direction, so the
    // wheel step is passed on to the column.
    if (scrollPosition_ != before) return;
  }
  PanelGroup::scrollColumnOf(*this, delta);
}

int WindowsPanel::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  // Returns 0 for an element other than this panel's bar, and 1 once the scroll has been dealt
  // with.
  if (element != scrollElement_) return 0;
  const ScrollBarState bar{0, rowsHeight_ - 1, height(), scrollPosition_, trackPosition};
  scrollTo(scrollBarCommandPosition(bar, scrollCommandOf(code), rowHeight_));
  return 1;
}

void WindowsPanel::updateScrollBar() {
  FrameWindows& windows = frameWindows();
  const int client = height();
  // The bar appears only when the rows are taller than the panel: for rows of 200 it shows at a
  // panel height of 199 and hides at 200.
  windows.show(scrollBar_, client <= rowsHeight_ - 1);
  const ScrollBarState bar{0, rowsHeight_ - 1, client, scrollPosition_, 0};
  // A removed row or a taller panel can leave the old position beyond the new end, so it is
  // clamped before the bar and the rows window use it.
  scrollPosition_ = clampScrollPosition(bar, scrollPosition_);
  if (scrollElement_ != nullptr && scrollElement_->object() != nullptr)
    scrollElement_->object()->setScrollState({0, rowsHeight_ - 1, client, scrollPosition_});
  const EdgeRect rows = windows.rect(rowsWindow_);
  // With rows of 300, a panel of 200 and a position of 50, the rows window runs from -50 to 250.
  // Left and right stay as resize set them.
  windows.setRect(rowsWindow_, {rows.left, -scrollPosition_, rows.right, rowsBottom()});
  windows.repaintNow(frameWindow_);
}

// The rows' background reaches at least to the bottom of the panel.
int WindowsPanel::rowsBottom() const { return std::max(rowsHeight_, height() + scrollPosition_) - scrollPosition_; }

void WindowsPanel::scrollTo(int position) {
  const ScrollBarState bar{0, rowsHeight_ - 1, height(), scrollPosition_, 0};
  position = clampScrollPosition(bar, position);
  // Stopping here avoids a needless repaint when the clamped position is the current one.
  // Otherwise the position must be stored before updateScrollBar, which reads it to move the rows.
  if (position == scrollPosition_) return;
  scrollPosition_ = position;
  updateScrollBar();
}

}  // namespace kestrane
