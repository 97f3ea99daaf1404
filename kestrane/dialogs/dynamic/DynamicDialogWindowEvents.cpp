// What the dialog's windows report: presses that make links and pictures act, the cursor over
// each kind of control, the wheel over the whole dialog, the keys and pastes of edit boxes, and
// dragged links dropped on the dialog.
#include <algorithm>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/link/text/LinkData.h"

namespace kestrane {
namespace {

// Shared by onLeftDown and cursorFor, so the hand cursor appears over exactly those pictures that
// a press activates.
bool acts(const DynamicControl& control) { return !control.cmd.empty() || !control.exist.empty(); }

}  // namespace

// Links and acting pictures respond to the press itself; the other control types pass through here
// without effect. As in the other handlers, a retired dialog is turned away before the scope
// opens, and the scope outlives the guarded body.
void DynamicDialog::onLeftDown(WindowId window) {
  if (retired_) return;
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onLeftDown", [&] {
    DynamicControl* control = controlOfWindow(window);
    if (control == nullptr) return;
    const std::string& type = control->type;
    const bool link = type == "link" || type == "menuLink" || type == "customMenuLink";
    const bool picture = (type == "image" || type == "menuImage") && acts(*control);
    if (link || picture) activateControl(*control);
  });
}

void DynamicDialog::onLeftUp(WindowId window) {
  if (retired_) return;
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onLeftUp", [&] {
    DynamicControl* control = controlOfWindow(window);
    if (control == nullptr) return;
    if (control->type == "cmdButton" || control->type == "closeButton") {
      // The mouse is released before the focus moves to the command input.
      dialogWindows().releaseMouse(control->outerWindow());
      // Only the control being held ends the hold, so a release reported for another up-down
      // leaves it running.
      dialogLinks().focusCommandInput();
    } else if (control->isUpDown() && control == heldControl_) {
      endHold();
    }
  });
}

void DynamicDialog::onRightDown(WindowId window) {
  if (retired_) return;
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onRightDown", [&] {
    DynamicControl* control = controlOfWindow(window);
    if (control != nullptr && control->type == "progressBar") showProgressBarMenu(*control);
  });
}

// The wheel over a control's window scrolls the whole dialog, not that control. The result stays
// false when the window is unknown or the dialog has no scroll bar.
bool DynamicDialog::onWheel(WindowId window, int delta, int linesPerNotch) {
  if (retired_ || controlOfWindow(window) == nullptr) return false;
  EventScope scope(*this);
  bool handled = false;
  atEntryPoint("DynamicDialog::onWheel", [&] {
    // The bar is found by a derived id: a dialog with the id "stats" looks for "stats_VSB".
    DynamicControl* bar = findControl(id_ + "_VSB");
    if (bar == nullptr) return;
    // A negative line count is raised to 0 first, because the cast to unsigned would turn it into
    // a huge one.
    const int position =
        wheelScrollPosition(bar->scroll, delta, static_cast<unsigned>(std::max(linesPerNotch, 0)), kWheelLinePixels);
    bar->scroll.position = position;
    applyScrollState(*bar);
    // Position 50 of a maximum of 200 gives 25, with fractions cut off. The product is taken in 64
    // bits because a position above 21474836 times 100 would overflow an int, and a maximum of 0
    // gives 0 instead of a division by zero.
    verticalPercent_ =
        bar->scroll.maximum > 0 ? static_cast<int>(static_cast<std::int64_t>(position) * 100 / bar->scroll.maximum) : 0;
    handled = scrollClient(position, false);
  });
  return handled;
}

WindowCursor DynamicDialog::cursorFor(WindowId window, skin::Point screen) {
  const DynamicControl* control = controlOfWindow(window);
  if (control == nullptr || retired_) return WindowCursor::Default;
  const std::string& type = control->type;
  if (type == "cmdButton" || type == "closeButton" || type == "radio" || type == "checkBox") return WindowCursor::Hand;
  if (type == "link" || type == "menuLink" || type == "customMenuLink" || type == "dropDownBox")
    return WindowCursor::Hand;
  if (type == "image" || type == "menuImage") return acts(*control) ? WindowCursor::Hand : WindowCursor::Arrow;
  if (control->isUpDown()) {
    // Over the thumb the cursor says it drags up and down.
    SkinElement* thumb = control->skinElement != nullptr ? control->skinElement->findChild("Thumb", false) : nullptr;
    if (thumb == nullptr) return WindowCursor::Hand;
    // The thumb's rectangle is relative to the skin element, so the top of the outer window is
    // added to compare it with the screen point. With the window at 100 and the thumb from 20 to
    // 30, y from 121 to 129 shows the sizing cursor, while 120 and 130 still show the hand. The x
    // coordinate plays no part.
    EdgeRect part;
    thumb->position(control->skinElement, part);
    const EdgeRect at = dialogWindows().screenRect(control->outerWindow());
    if (screen.y > at.top + part.top && screen.y < at.top + part.bottom) return WindowCursor::SizeNorthSouth;
    return WindowCursor::Hand;
  }
  return WindowCursor::Default;
}

// Clears the hold whichever of the dialog's controls lost the focus, not just the held one.
void DynamicDialog::onFocusLost(WindowId window) {
  if (controlOfWindow(window) != nullptr) heldControl_ = nullptr;
}

void DynamicDialog::onEditChanged(WindowId window) {
  if (retired_) return;
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onEditChanged", [&] {
    DynamicControl* control = controlOfWindow(window);
    // A control can have a frame window besides its own; only control->window holds the text that
    // belongs in value.
    if (control == nullptr || window != control->window) return;
    control->value = dialogWindows().text(window);
    // Must follow the assignment to value: the clamp is handed the control, not the new text.
    clampLinkedUpDown(*control);
  });
}

// Returns true when the key has been used up here. Tab and Escape are taken for any known control,
// but Enter only when it activated a button.
bool DynamicDialog::onEditKey(WindowId window, EditKey key) {
  if (retired_) return false;
  EventScope scope(*this);
  bool taken = false;
  atEntryPoint("DynamicDialog::onEditKey", [&] {
    DynamicControl* control = controlOfWindow(window);
    if (control == nullptr) return;
    switch (key) {
      case EditKey::Tab: {
        // The next edit box in list order, wrapping to the first.
        auto self = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == control; });
        DynamicControl* next = nullptr;
        if (self != controls_.end()) {
          // Starts just after the current control. An "upDownEditBox" is no stop for Tab, though
          // Tab pressed in one still moves on from its place in the list.
          for (auto it = std::next(self); it != controls_.end() && next == nullptr; ++it) {
            if ((*it)->type == "editBox") next = it->get();
          }
        }
        // Runs only if the first pass found nothing. With edit boxes A, B and C, Tab goes from B
        // to C in the first pass and from C to A in this one; a lone edit box finds itself again.
        for (auto it = controls_.begin(); it != controls_.end() && next == nullptr; ++it) {
          if ((*it)->type == "editBox") next = it->get();
        }
        if (next != nullptr) dialogWindows().setFocus(next->window);
        taken = true;
        return;
      }
      case EditKey::Enter: {
        if (control->type != "editBox" && control->type != "upDownEditBox") {
          fatalError("EditBoxWindProc used by something other then an editBox or upDownEditBox");
          return;
        }
        DynamicControl* button = findControl(control->enterButton);
        // An enterButton that names no control, or one that is not a button, leaves the key
        // untaken.
        if (button != nullptr && (button->type == "cmdButton" || button->type == "closeButton")) {
          activateControl(*button);
          taken = true;
        }
        return;
      }
      case EditKey::Escape:
        onEscape();
        taken = true;
        return;
    }
  });
  return taken;
}

void DynamicDialog::onEditPasted(WindowId window) {
  if (retired_) return;
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onEditPasted", [&] {
    DynamicControl* control = controlOfWindow(window);
    // Without "maxChars" a paste is not cut.
    if (control == nullptr || window != control->window || control->maxChars.empty()) return;
    // A negative limit becomes 0, since the cast to size_t would otherwise make it enormous and
    // nothing would be cut. With a limit of 5, "abcdefg" is cut to "abcde".
    const std::size_t limit = static_cast<std::size_t>(std::max(parseControlNumber(control->maxChars), 0));
    DialogWindows& windows = dialogWindows();
    std::string text = windows.text(window);
    if (text.size() <= limit) return;
    text.resize(limit);
    windows.setText(window, text);
    // The shortened text is stored in value before the clamp, which works from the control.
    control->value = text;
    clampLinkedUpDown(*control);
  });
}

void DynamicDialog::onEditMouseDown(WindowId window) {
  if (controlOfWindow(window) != nullptr) dialogLinks().setInputFocusBlocked(true);
}

bool DynamicDialog::acceptsLinkDrop(WindowId window) {
  return !retired_ && controlOfWindow(window) != nullptr && !target_.empty();
}

// An empty result means the drop is refused. linkDropped asks again instead of relying on the
// earlier linkDragOver, so a dialog retired in between sends nothing.
std::string DynamicDialog::linkDropTarget(WindowId window) { return acceptsLinkDrop(window) ? target_ : std::string(); }

// Keeps its own copy of the window id, so that the destructor unregisters the same window that was
// registered here.
DynamicDialog::DropTarget::DropTarget(DynamicDialog& dialog) : dialog_(dialog), window_(dialog.clientWindow_) {
  LinkDrag::instance().addTarget(window_, this);
}

DynamicDialog::DropTarget::~DropTarget() { LinkDrag::instance().removeTarget(window_); }

bool DynamicDialog::DropTarget::linkDragOver(LinkData& /*dragged*/, skin::Point /*screen*/) {
  return dialog_.acceptsLinkDrop(window_);
}

void DynamicDialog::DropTarget::linkDropped(LinkData& dragged, skin::Point /*screen*/) {
  const std::string target = dialog_.linkDropTarget(window_);
  if (!target.empty()) dragged.sendDrag(target);
}

// Has no check for retired_, so the ids are cleared for a retired dialog too. The control is
// looked up before forgetWindow drops the window, and its id is set to 0, the value bindSkin takes
// to mean that there is no window.
void DynamicDialog::onWindowGone(WindowId window) {
  // Goes first, while clientWindow_ still names the window the target was registered for.
  if (window == clientWindow_) dropTarget_.reset();
  if (DynamicControl* control = controlOfWindow(window)) {
    if (control->window == window) control->window = 0;
    if (control->frameWindow == window) control->frameWindow = 0;
  }
  forgetWindow(window);
  if (window == clientWindow_) clientWindow_ = 0;
  if (window == outerWindow_) outerWindow_ = 0;
}

}  // namespace kestrane
