// What the user does in a text window: painting, the mouse (selection, links, the wheel), the
// context menu and its switches.
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/Services.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {
namespace {

// Holds the painting flag (text that painting causes waits) and holds message boxes back.
class PaintingScope {
 public:
  PaintingScope() : saved_(StreamRegistry::instance().painting) {
    StreamRegistry::instance().painting = true;
    setMessagesQuiet(true);
  }
  ~PaintingScope() {
    StreamRegistry::instance().painting = saved_;
    // A nested scope saved true and so leaves the boxes held back; only the outermost one, which
    // saved false, lets them through again.
    if (!saved_) setMessagesQuiet(false);
  }
  PaintingScope(const PaintingScope&) = delete;
  PaintingScope& operator=(const PaintingScope&) = delete;

 private:
  bool saved_;
};

}  // namespace

void ScrollTextWindow::onPaint(TextCanvas& canvas, const EdgeRect& area) {
  // The scope has to outlive the paint call: appendTextToWindow tests the painting flag and queues
  // what arrives meanwhile, and flushDeferredText shows it afterwards.
  PaintingScope scope;
  view_.paint(canvas, area, paintStyle());
}

// --- the mouse

void ScrollTextWindow::onLeftDown(skin::Point at, bool shift, bool doubleClick) {
  if (doubleClick) debugMessage("doubleClick", true);
  // The window clicked in is the one the player works in: the scrolling keys go to it.
  activateByPlayer();
  TextAreaWindows& areas = textAreaWindows();
  // With shift held the link test is skipped, so a press over a link goes to the selection instead
  // of the link.
  if (!shift) {
    if (std::shared_ptr<LinkData> link = view_.linkAt(at.x, at.y)) {
      // From here LinkDrag owns the gesture, so no selection drag, timer or capture is started. It
      // gets screen coordinates because the link may be let go over another window, which converts
      // them to its own.
      LinkDrag::instance().press(link, textArea_, areas.clientToScreen(textArea_, at));
      return;
    }
  }
  TextSelection& selection = TextSelection::instance();
  // Marks this view as the one being dragged; the move, the release and the timer tick test for it
  // before they extend the selection.
  selection.setDrag(&view_, at.y);
  dragX_ = at.x;
  // A second press without a release between them keeps the running timer; starting another would
  // lose the id needed to stop the first.
  if (dragTimer_ == 0)
    dragTimer_ = platform::Services::instance().timers().startTimer(kDragScrollMillis, [this] { dragTick(); });
  // With the mouse captured, moves and the release still arrive when the pointer is outside the
  // text area, which is how the y that dragTick reads can lie above or below the view.
  areas.captureMouse(textArea_);
  const std::int64_t tick = platform::Services::instance().clock().tickMillis();
  // The selection works in document coordinates: with the view at 1200, a press at y 35 is at
  // 1235. The position is widened to 64 bits before the sum, so the sum cannot overflow an int.
  selection.press(view_, at.x, static_cast<std::int64_t>(view_.viewPosition()) + at.y, shift, tick,
                  areas.doubleClickMillis());
}

// A link drag takes the move first, then a selection drag of this view; only when neither is going
// on does the move decide the cursor.
void ScrollTextWindow::onMouseMove(skin::Point at, bool leftDown) {
  LinkDrag& drag = LinkDrag::instance();
  if (drag.active()) {
    drag.move(textAreaWindows().clientToScreen(textArea_, at));
    return;
  }
  TextSelection& selection = TextSelection::instance();
  if (leftDown && selection.dragView() == &view_) {
    selection.setDrag(&view_, at.y);
    dragX_ = at.x;
    selection.extendTo(view_, at.x, static_cast<std::int64_t>(view_.viewPosition()) + at.y);
    return;
  }
  const bool overLink = !leftDown && view_.linkAt(at.x, at.y) != nullptr;
  textAreaWindows().setCursor(textArea_, overLink ? WindowCursor::Hand : WindowCursor::Arrow);
}

void ScrollTextWindow::onLeftUp(skin::Point at) {
  LinkDrag& drag = LinkDrag::instance();
  if (drag.active()) {
    drag.release(textAreaWindows().clientToScreen(textArea_, at), true);
    return;
  }
  TextSelection& selection = TextSelection::instance();
  // Read before endDrag, which clears the drag view this test depends on.
  const bool dragged = selection.dragView() == &view_;
  // A quick flick may bring its release before the toolkit has told of every move: the selection
  // ends where the button came up.
  if (dragged) selection.extendTo(view_, at.x, static_cast<std::int64_t>(view_.viewPosition()) + at.y);
  endDrag();
  // A selection made with the mouse becomes the desktop's primary selection, for a middle click
  // elsewhere; the clipboard stays as it is until a copy.
  if (dragged && selection.active() && selection.view() == &view_) {
    const std::string text = getSelectionText();
    // When there is no text, the earlier primary selection stays in place.
    if (!text.empty()) platform::Services::instance().clipboard().setPrimarySelection(text);
  }
}

// Ends either kind of drag without a drop: a link drag is released with false and an empty point,
// where onLeftUp passes true and the real one. The selection keeps its last extent and is not made
// the primary selection.
void ScrollTextWindow::onCaptureLost() {
  LinkDrag& drag = LinkDrag::instance();
  if (drag.active()) drag.release({}, false);
  endDrag();
}

// May be called when nothing is being dragged, since each step tests its own state first. A drag
// that belongs to another view is left alone.
void ScrollTextWindow::endDrag() {
  TextSelection& selection = TextSelection::instance();
  if (selection.dragView() == &view_) selection.setDrag(nullptr, 0);
  if (dragTimer_ != 0) {
    platform::Services::instance().timers().stopTimer(dragTimer_);
    dragTimer_ = 0;
  }
  if (textArea_ != 0) textAreaWindows().releaseMouse(textArea_);
}

// Runs from the timer because a pointer held still outside the view sends no moves, yet the text
// has to keep scrolling.
void ScrollTextWindow::dragTick() {
  TextSelection& selection = TextSelection::instance();
  if (selection.dragView() != &view_) return;
  // Dragged above or below the view: the view follows, and the selection with it.
  const int y = selection.dragY();
  // The step is the distance past the edge, so scrolling speeds up the farther out the pointer is.
  // In a view 300 high, y -12 gives -12, y 320 gives 20, and y 300 gives 0, which scrolls nothing.
  int step = 0;
  if (y < 0)
    step = y;
  else if (y > view_.viewHeight())
    step = y - view_.viewHeight();
  if (step == 0) return;
  view_.scrollTo(view_.viewPosition() + step);
  // The position is read again after the scroll so that the selection ends level with the pointer
  // in the moved text: from 500 with y 320 in a view 300 high, reaching 520 gives 840.
  selection.extendTo(view_, dragX_, static_cast<std::int64_t>(view_.viewPosition()) + y);
}

void ScrollTextWindow::onContextMenu(skin::Point screen) {
  activateByPlayer();
  showContextMenu(screen.x, screen.y);
}

// --- links dragged here

bool ScrollTextWindow::linkDragOver(LinkData& dragged, skin::Point screen) {
  const skin::Point at = textAreaWindows().screenToClient(textArea_, screen);
  std::shared_ptr<LinkData> link = view_.linkAt(at.x, at.y);
  if (link && link.get() != &dragged && link->acceptsDrop(dragged)) {
    // The hover line is set only when the link under the pointer changes, not on every move across
    // the same one.
    if (hoverLink() != link) setHoverLine(link);
    return true;
  }
  if (hoverLink()) clearHoverLine();
  // With no accepting link under the pointer the answer rests on target_, which linkDropped uses
  // for a drop outside the links.
  return !target_.empty();
}

void ScrollTextWindow::linkDropped(LinkData& dragged, skin::Point screen) {
  const skin::Point at = textAreaWindows().screenToClient(textArea_, screen);
  if (std::shared_ptr<LinkData> link = view_.linkAt(at.x, at.y)) {
    // A link dropped on itself does nothing.
    if (link.get() != &dragged) dragged.dropOn(*link);
    // Returns even when nothing was dropped, so a drop on a link never falls through to target_.
    return;
  }
  if (!target_.empty()) dragged.sendDrag(target_);
}

// --- the context menu

void ScrollTextWindow::addMenuItems(skin::Menu& menu, bool separatorFirst) {
  if (separatorFirst) menu.addSeparator();
  const TextSelection& selection = TextSelection::instance();
  // The selection is shared by all text windows, so the copy entries appear only when it lies in
  // this one.
  if (selection.active() && selection.view() == &view_) {
    menu.add(kMenuCopy, "Copy");
    skin::MenuItem& copyTo = menu.addSubmenu("Copy to");
    skin::Menu sub;
    sub.add(kMenuCustomHighlight, "Custom Highlight");
    sub.add(kMenuNamesHighlight, "Names Highlight");
    sub.add(kMenuIgnores, "Ignores");
    sub.add(kMenuCommandLine, "Command Line");
    copyTo.submenu = std::move(sub.items);
  }
  menu.add(kMenuProcessIgnores, "Process Ignores", true, processIgnores_);
  menu.add(kMenuShowHighlights, "Show Highlights", true, showHighlights_);
  menu.add(kMenuPlaySounds, "Play Sounds", true, playSounds_);
  if (timeStampsAvailable_) menu.add(kMenuShowTimestamps, "Show Timestamps", true, showTimeStamps_);
  menu.add(kMenuSettings, "Settings...");
}

// The attributes are negative, and their presence means off. Turning processIgnores_ from true to
// false writes an empty "noignore"; turning it back on removes the attribute.
void ScrollTextWindow::toggleSetting(const char* attribute, bool& flag) {
  flag = !flag;
  WindowSettingsEdit edit(*this);
  if (flag)
    edit.remove(attribute);
  else
    edit.set(attribute, "");
}

void ScrollTextWindow::onMenuCommand(int itemId) {
  switch (itemId) {
    case kMenuCopy:
      platform::Services::instance().clipboard().setText(getSelectionText());
      break;
    case kMenuCustomHighlight:
      highlight(getSelectionText(), "strings");
      break;
    case kMenuNamesHighlight:
      highlight(getSelectionText(), "names");
      break;
    case kMenuIgnores:
      highlight(getSelectionText(), "ignores");
      break;
    case kMenuCommandLine:
      commandInputHooks().insertIntoCommandLine(getSelectionText());
      break;
    case kMenuProcessIgnores:
      toggleSetting("noignore", processIgnores_);
      break;
    case kMenuShowHighlights:
      toggleSetting("nohigh", showHighlights_);
      break;
    case kMenuPlaySounds:
      toggleSetting("nosound", playSounds_);
      break;
    case kMenuShowTimestamps: {
      showTimeStamps_ = !showTimeStamps_;
      {
        // Unlike the switches above, this attribute is written for both states. The inner block
        // ends the edit before the view is laid out again.
        WindowSettingsEdit edit(*this);
        edit.set("time", showTimeStamps_ ? "t" : "f");
      }
      // The view has to know the new setting before the relayout that applies it.
      view_.setShowTimeStamps(showTimeStamps_);
      view_.relayoutKeepingView();
      break;
    }
    case kMenuSettings:
      openSettingsDialog();
      break;
    default:
      break;
  }
}

}  // namespace kestrane
