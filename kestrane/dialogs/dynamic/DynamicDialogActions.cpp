// What the controls do: the commands they send, values that follow other values, and the skin's
// clicks and presses on buttons, arrows, thumbs, check boxes, radios and scroll bars.
#include <algorithm>
#include <cstdint>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {

// The element's tag serves as the control id. A null element and a tag without a control both give
// null, so callers test the result before use.
DynamicControl* DynamicDialog::controlOf(const SkinElement* element) const {
  return element != nullptr ? findControl(element->getTag()) : nullptr;
}

void DynamicDialog::sendCommand(const std::string& command) {
  ServerInterface::instance().sendCommand(command, false, true);
}

// The menu types return before the command text is looked at. The four types that carry a command
// share the rest, and any other type is reported and sends nothing.
void DynamicDialog::activateControl(DynamicControl& control) {
  const std::string& type = control.type;
  if (type == "menuLink" || type == "menuImage") {
    dialogLinks().requestServerMenu(control.exist, control.noun, dialogWindows().cursorPosition());
    return;
  }
  if (type == "customMenuLink") {
    showControlMenu(control);
    return;
  }
  if (type != "cmdButton" && type != "closeButton" && type != "link" && type != "image") {
    fatalError("Unhandled control type!");
    return;
  }
  // Tokens are expanded at the moment of activation, so the command carries the values the
  // controls hold now. An empty result sends nothing, but a closeButton still goes on to close the
  // dialog.
  const std::string command = replaceTokens(control.cmd);
  if (!command.empty()) {
    // The prefix is four characters long, so "url:help" opens "help". This branch sends no command
    // and shows no echo.
    if (command.starts_with("url:")) {
      dialogLinks().openPortalPage(command.substr(4));
    } else {
      sendCommand(command);
      if (!control.echo.empty()) dialogLinks().echoCommand(replaceTokens(control.echo));
    }
  }
  // Closing comes last, after the command and echo have been read from the control. Nothing of the
  // control or the dialog is used after it.
  if (type == "closeButton") manager_.closeDialog(id_);
}

// Here valueCopy is the template and value its last expansion. Each template is expanded again and
// compared with value, and only a difference reaches the display. Types not listed in the chain
// keep their value.
void DynamicDialog::refreshValues() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    DynamicControl& control = *controls_[i];
    const std::string expanded = replaceTokens(control.valueCopy);
    if (expanded == control.value) continue;
    const std::string& type = control.type;
    if (type == "cmdButton" || type == "label") {
      control.value = expanded;
      showText(control, expanded);
    } else if (type == "link" || type == "menuLink") {
      control.value = expanded;
      showLinkText(control, expanded);
    } else if (type == "editBox") {
      // Without a percent sign the template is plain text and not a reference. A value that has
      // moved away from it, as typed text does, is then kept instead of being put back.
      if (control.valueCopy.find('%') == std::string::npos) continue;
      control.value = expanded;
      showText(control, expanded);
    } else if (type == "progressBar") {
      // The expanded text is not stored here, unlike in the other branches. The bar is left to
      // updateProgressBar.
      updateProgressBar(control);
    }
  }
}

// Both arguments are ignored: whatever changed, the whole dialog is expanded again.
void DynamicDialog::refreshValuesFrom(const std::string& /*id*/, const std::string& /*value*/) { refreshValues(); }

// The edit box's valueCopy names its upDown between two delimiters, so "%count%" leads to the
// control "count". With a range of 0 to 100, an upDown value of 150 becomes 100. An empty
// reference, an unknown name or another control type ends the call without a change.
void DynamicDialog::clampLinkedUpDown(DynamicControl& editControl) {
  const std::string& reference = editControl.valueCopy;
  if (reference.empty()) return;
  // The size test keeps the unsigned size() - 2 from wrapping on a one-character text, which gives
  // an empty name instead.
  const std::string name = reference.size() >= 2 ? reference.substr(1, reference.size() - 2) : std::string();
  DynamicControl* upDown = findControl(name);
  if (upDown == nullptr || upDown->type != "upDown") return;
  std::int64_t value = parseControlNumber(upDown->value);
  const std::int64_t min = parseControlNumber(upDown->min);
  const std::int64_t max = parseControlNumber(upDown->max);
  if (value < min)
    value = min;
  else if (value > max)
    value = max;
  upDown->value = numberText(value);
}

void DynamicDialog::toggleCheckBox(DynamicControl& control) {
  control.state = control.state != 0 ? 0 : 1;
  // Both fields take the new text, so the template and the current value agree. They are set
  // before refreshValues, which expands the other controls' templates.
  control.value = control.valueCopy = control.state != 0 ? control.checkedValue : control.uncheckedValue;
  setChecked(control, control.state != 0);
  refreshValues();
}

void DynamicDialog::checkRadio(DynamicControl& control) {
  // Everything of the radio's group is cleared, whatever its type; a radio without a group
  // text clears only the other radios without one.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    DynamicControl& other = *controls_[i];
    // Two empty groups compare equal, so without the type test below a click on an ungrouped radio
    // would also reset each ungrouped label or button to "0".
    if (other.group != control.group) continue;
    if (control.group.empty() && other.type != "radio") continue;
    other.state = 0;
    other.value = other.valueCopy = "0";
    setChecked(other, false);
  }
  // The loop cleared this control along with its group, so it has to be set afterwards. Clicking a
  // radio that is already checked therefore leaves it checked.
  control.state = 1;
  control.value = control.valueCopy = "1";
  setChecked(control, true);
  refreshValues();
  // The command goes out after the refresh, so its tokens see the new selection.
  if (control.autosend) sendCommand(replaceTokens(control.cmd));
}

// The step is taken first and then limited by the bound in its direction: with a max of 10, a step
// up from 10 gives 11 and is cut back to 10. The value is 64 bits wide, which leaves room for that
// extra step.
void DynamicDialog::stepUpDown(DynamicControl& control, bool up) {
  std::int64_t value = parseControlNumber(control.value);
  if (up) {
    value += 1;
    const std::int64_t max = parseControlNumber(control.max);
    if (max < value) value = max;
  } else {
    value -= 1;
    const std::int64_t min = parseControlNumber(control.min);
    if (min > value) value = min;
  }
  control.value = control.valueCopy = numberText(value);
  showText(control, control.value);
  refreshValues();
}

// A result of 1 means the click was consumed. A retired dialog, an element without a control and a
// part that does nothing on a click all give 0.
int DynamicDialog::onClick(SkinElement* element) {
  if (retired_) return 0;
  EventScope scope(*this);
  int result = 0;
  atEntryPoint("DynamicDialog::onClick", [&] {
    DynamicControl* control = controlOf(element);
    if (control == nullptr) return;
    const std::string& type = control->type;
    if (type == "cmdButton" || type == "closeButton") {
      // This may close the dialog, so afterwards only the local result is written and the control
      // is left alone.
      activateControl(*control);
      result = 1;
    } else if (type == "link") {
      // Links act on the press (onLeftDown): one command per click.
      result = 1;
    } else if (control->isUpDown()) {
      // The parts of an upDown lead to the same control through their tag, so the element's name
      // tells the arrows apart. A click on another part, such as the thumb, is not consumed.
      const std::string part = element->getName();
      if (part == "UpArrow" || part == "DownArrow") {
        stepUpDown(*control, part == "UpArrow");
        result = 1;
      }
    } else if (type == "checkBox") {
      toggleCheckBox(*control);
      result = 1;
    } else if (type == "radio") {
      checkRadio(*control);
      result = 1;
    } else {
      // The click on a drop-down box is only consumed here; its menu opens in onMouseUp.
      result = element->getName() == "DropDownBox" ? 1 : 0;
    }
  });
  return result;
}

int DynamicDialog::onDoubleClick(SkinElement* /*element*/) { return 1; }

int DynamicDialog::onMouseDown(SkinElement* element, int /*button*/, int /*x*/, int /*y*/) {
  if (retired_) return 0;
  EventScope scope(*this);
  int result = 0;
  atEntryPoint("DynamicDialog::onMouseDown", [&] {
    DynamicControl* control = controlOf(element);
    if (control == nullptr) return;
    DialogWindows& windows = dialogWindows();
    if (control->type == "cmdButton" || control->type == "closeButton") {
      windows.captureMouse(control->outerWindow());
      dialogLinks().setInputFocusBlocked(true);
      return;  // not consumed: the skin still shows the press
    }
    // Pressing the thumb starts a hold: the control is remembered, the mouse captured and the
    // timer switched to the drag interval. The control's value is not changed yet. endHold undoes
    // these steps.
    if (control->isUpDown() && element->getName() == "Thumb") {
      heldControl_ = control;
      windows.setCursor(control->outerWindow(), WindowCursor::SizeNorthSouth);
      std::int64_t value = parseControlNumber(control->value);
      // Two separate limits are used because std::clamp is undefined when min exceeds max; in that
      // case max wins here. A value of 150 in a range of 0 to 100 starts the drag at 100.
      value = std::max<std::int64_t>(value, parseControlNumber(control->min));
      value = std::min<std::int64_t>(value, parseControlNumber(control->max));
      dragCounter_ = 0;
      dragStart_ = value;
      windows.captureMouse(control->outerWindow());
      startTimer(kThumbDragMillis);
      result = 1;
    }
  });
  return result;
}

// The drag borrows the dialog's timer, so the normal interval is restored if the dialog has timers
// of its own, and otherwise the timer stops. This also happens when nothing is held.
void DynamicDialog::endHold() {
  DynamicControl* held = heldControl_;
  if (hasTimers_)
    startTimer(kTimerMillis);
  else
    stopTimer();
  heldControl_ = nullptr;
  if (held == nullptr) return;
  dialogWindows().releaseMouse(held->outerWindow());
  showText(*held, held->value);
}

int DynamicDialog::onMouseUp(SkinElement* element, int /*button*/, int /*x*/, int /*y*/) {
  if (retired_) return 0;
  EventScope scope(*this);
  int result = 0;
  atEntryPoint("DynamicDialog::onMouseUp", [&] {
    DynamicControl* control = controlOf(element);
    // A held thumb takes precedence: the release is consumed and cannot open a drop-down menu.
    if (heldControl_ != nullptr) {
      if (control != nullptr && control->isUpDown()) endHold();
      result = 1;
      return;
    }
    if (control != nullptr && control->type == "dropDownBox") {
      showDropDownMenu(*control);
      result = 1;
    }
  });
  return result;
}

int DynamicDialog::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  if (retired_) return 0;
  EventScope scope(*this);
  int result = 0;
  atEntryPoint("DynamicDialog::onScroll", [&] {
    DynamicControl* bar = controlOf(element);
    if (bar == nullptr || (bar->type != "hScrollBar" && bar->type != "vScrollBar")) return;
    const ScrollBarState& s = bar->scroll;
    // The new position is worked out in a 64-bit copy, so a step at the edge of the int range
    // cannot overflow. The bar itself changes only in scrollByBar.
    std::int64_t position = s.position;
    switch (code) {
      case skin::ScrollCode::LineUp:
        position -= 1;
        break;
      case skin::ScrollCode::LineDown:
        position += 1;
        break;
      case skin::ScrollCode::PageUp:
        // A page is a tenth of the maximum in whole numbers: 25 for a maximum of 250.
        position -= s.maximum / 10;
        break;
      case skin::ScrollCode::PageDown:
        position += s.maximum / 10;
        break;
      case skin::ScrollCode::ThumbTrack:
        position = trackPosition;
        break;
      case skin::ScrollCode::ThumbPosition:
      // These codes keep the current position, but the bar is still applied again below.
      case skin::ScrollCode::EndScroll:
        break;
    }
    if (position > s.maximum) position = s.maximum;
    if (position < s.minimum) position = s.minimum;
    scrollByBar(*bar, static_cast<int>(position));
    result = 1;
  });
  return result;
}

bool DynamicDialog::scrollBarTo(bool horizontal, std::int64_t position) {
  DynamicControl* bar = horizontal ? horizontalBar_ : verticalBar_;
  if (bar == nullptr) return false;
  // The limit comes before the cast, so 3000000000 becomes 2147483647 and not a negative number.
  // scrollByBar then fits it to the bar's own range.
  scrollByBar(*bar, static_cast<int>(std::clamp<std::int64_t>(position, INT32_MIN, INT32_MAX)));
  return true;
}

// User scrolling and scrollBarTo meet here. The position is clamped and stored first, and the
// value text, the refresh and the client scroll all use that stored position and not the one asked
// for.
void DynamicDialog::scrollByBar(DynamicControl& bar, int position) {
  bar.scroll.position = clampScrollPosition(bar.scroll, position);
  applyScrollState(bar);
  const int now = bar.scroll.position;
  bar.value = bar.valueCopy = numberText(now);
  refreshValuesFrom(bar.id, bar.value);
  // Any scroll bar publishes its value, but only the dialog's own two, known by both id and type,
  // go on to move the client area.
  const bool horizontal = bar.id == id_ + "_HSB" && bar.type == "hScrollBar";
  const bool vertical = bar.id == id_ + "_VSB" && bar.type == "vScrollBar";
  if (!horizontal && !vertical) return;
  // A bar without range scrolls nothing.
  const int percent =
      bar.scroll.maximum > 0 ? static_cast<int>(static_cast<std::int64_t>(now) * 100 / bar.scroll.maximum) : 0;
  (horizontal ? horizontalPercent_ : verticalPercent_) = percent;
  // The client moves by the position itself, while the percentage is only recorded: 50 of a
  // maximum of 200 is kept as 25.
  scrollClient(now, horizontal);
}

void DynamicDialog::onShow(bool shown) {
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onShow", [&] {
    ServerInterface::instance().sendCommand((shown ? "_DBOPEN " : "_DBCLOSE ") + id_, false, false);
    // The server has been told by now, even for a retired dialog. Hiding then counts as
    // cancelling: the cancel control is activated so that its command runs, and the dialog is
    // closed directly only if it has none.
    if (shown || stayOpen_ || retired_) return;
    if (DynamicControl* cancel = findCancelControl())
      activateControl(*cancel);
    else
      manager_.closeDialog(id_);
  });
}

void DynamicDialog::onEscape() {
  if (!stayOpen_ && !retired_) setVisible(false);
}

void DynamicDialog::expose(int percent) {
  if (isQuickBar())
    dialogLinks().showQuickBar(*this);
  else
    ContentWindow::expose(percent);
}

}  // namespace kestrane
