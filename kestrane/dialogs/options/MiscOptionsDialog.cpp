/*
 * Shows a long list of options through a fixed set of skin slots: rows_ holds the data, top_ says
 * which row the first slot shows, and a slot turns into a row only by way of rowInSlot. Opening
 * copies the settings section, reads rows from the copy, fills the slots and last asks the server
 * for its rows, which come in through addFlag. Clicks, typing, the wheel and thumb drags change
 * rows_ and the visible controls, but not the settings. Only apply writes the rows back or sends
 * them, so it must run before the dialog is closed.
 */
#include "kestrane/dialogs/options/MiscOptionsDialog.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/skinned/ScrollSteps.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

// Builds the skin's element names, so slotName("MiscSlot", 3, "Lbl") gives "MiscSlot3Lbl".
std::string slotName(const char* before, int slot, const char* after = "") {
  return before + std::to_string(slot) + after;
}

// With 0 as its start position rfind can match only at the beginning, so the rest of the text is
// not searched.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The edges do not count, so a point on the border shared by two touching rectangles is in
// neither.
bool strictlyInside(const EdgeRect& r, skin::Point p) {
  return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

}  // namespace

// While a dialog is open the server's "flag" tags add its rows.
class MiscOptionsDialog::FlagTag : public ServerCommandHandler {
 public:
  explicit FlagTag(MiscOptionsDialog& dialog) : ServerCommandHandler("flag"), dialog_(dialog) {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode*) override {
    dialog_.addFlag(*element);
    return nullptr;
  }

 private:
  // The dialog owns this handler through flagTag_, so the reference stays valid for the handler's
  // life.
  MiscOptionsDialog& dialog_;
};

MiscOptionsDialog::MiscOptionsDialog() = default;
MiscOptionsDialog::~MiscOptionsDialog() = default;

void MiscOptionsDialog::releaseControls() {
  // Runs while slots_ is still filled, because ending a drag writes the number into the slot's
  // field.
  endDrag();
  flagTag_.reset();
  slots_ = {};
  description_ = nullptr;
  scrollBar_ = nullptr;
}

bool MiscOptionsDialog::show() {
  setReturnsToMainWindow(false);
  const bool shown = openPopup("MiscOptionsDialog", "Advanced Options", false,
                               {{"Cancel", closeDialog},
                                {"Okay",
                                 [this] {
                                   // The rows are written out first, since closing takes the
                                   // dialog's controls away.
                                   apply();
                                   closeDialog();
                                 }}},
                               "Cancel", "Okay");
  if (!shown) return false;
  addElement(popup_.form());
  // Must exist before buildList, whose last act asks the server for its rows; their tags come to
  // this handler.
  flagTag_ = std::make_unique<FlagTag>(*this);
  buildList();
  return true;
}

void MiscOptionsDialog::buildList() {
  SkinElement* form = popup_.form();
  for (int i = 1; i <= kSlots; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i - 1)];
    // A name the skin lacks gives null and is not added. The slot keeps that null, so each use of
    // a slot's part has to test it.
    auto registered = [&](const std::string& name) {
      SkinElement* element = popup_.find(name);
      if (element != nullptr) addElement(element);
      return element;
    };
    slot.label = registered(slotName("MiscSlot", i, "Lbl"));
    slot.arrow = registered(slotName("MiscArrow", i));
    slot.check = registered(slotName("MiscCheck", i));
    slot.catcher = registered(slotName("MiscSlot", i, "ClickCatcher"));
    slot.thumb = registered(slotName("Thumb", i));
    slot.down = registered(slotName("DownArrow", i));
    slot.up = registered(slotName("UpArrow", i));
    // The number box and the divider are only looked up, not added as elements of the dialog.
    slot.upDown = popup_.find(slotName("upDownEditBox", i));
    slot.divider = popup_.find(slotName("MiscSlot", i, "Divider"));
  }
  description_ = popup_.find("MiscDescription");

  // Made before the number fields, so that the window side gives the keyboard to it when the dialog
  // opens or comes forward: a field would take it and select its number.
  keySink_ = popupWindows().createKeySink(popup_.window(), this);

  // The number fields lie over each slot's "InnerEditBox", in its colours.
  for (Slot& slot : slots_) {
    // A slot without a number box, or without its inner box, keeps field 0, which the other
    // methods read as "no field".
    if (slot.upDown == nullptr) continue;
    SkinElement* inner = slot.upDown->findChild("InnerEditBox", false);
    if (inner == nullptr) continue;
    EdgeRect rect;
    inner->position(form, rect);
    // The field laid over it shows the number, so the skin's own text is emptied.
    inner->setText("");
    slot.field = popupWindows().createField(popup_.window(), rect, this);
    skin::Font font;
    inner->getFont(font);
    popupWindows().setLook(slot.field, font, inner->textColor(), inner->backgroundColor());
    // Hidden until fillSlots finds a number row for the slot.
    popupWindows().showControl(slot.field, false);
  }

  scrollBar_ = popup_.find("MiscVScrollBar");
  if (scrollBar_ != nullptr && scrollBar_->typeName() == "scrollBar") {
    scrollBar_->setVisible(true);
    addElement(scrollBar_);
  } else {
    // An element of another type is treated as no scroll bar; updateScrollRange then returns at
    // once.
    scrollBar_ = nullptr;
  }

  // A character without an "options" section starts with none.
  const TeskDomNode* options = Settings::instance()->findSection("options");
  // The rows point at nodes of this deep copy, so it is made before they are read and must live as
  // long as they use it. Leaving by Cancel drops the edits without touching the settings.
  optionsCopy_ = options != nullptr ? options->clone(true) : TeskDomNode::createElement("options");
  rows_ = readOptionRows(*optionsCopy_);
  top_ = 1;
  fillSlots();
  selectRow(-1);
  updateScrollRange();
  if (keySink_ != 0) popupWindows().focus(keySink_);
  // Sent last: rows added by the answer go behind the settings rows, whereas the assignment to
  // rows_ above would wipe out any added earlier.
  ServerInterface::instance().sendCommand("_settings", false, false);
}

skin::WindowId MiscOptionsDialog::editBox(int slot) const {
  return slot >= 1 && slot <= kSlots ? slots_[static_cast<std::size_t>(slot - 1)].field : 0;
}

// Slots and rows both count from 1: with top_ at 4, slot 2 shows row 5, which is rows_[4]. The
// pointer goes into the vector, so it must not be kept across addFlag, which can move the rows.
MiscOptionRow* MiscOptionsDialog::rowInSlot(int slot) {
  if (slot < 1 || slot > kSlots) return nullptr;
  const int row = top_ + slot - 1;
  if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(row - 1)];
}

// Reads the one digit after the prefix, so "MiscSlot3Lbl" with "MiscSlot" gives 3. It relies on
// kSlots staying below 10. 0 means no match, which lets callers test the result directly in an if.
int MiscOptionsDialog::slotOf(const SkinElement* element, std::string_view prefix) const {
  const std::string name = element->getName();
  if (!startsWith(name, prefix) || name.size() <= prefix.size()) return 0;
  const int slot = name[prefix.size()] - '0';
  return slot >= 1 && slot <= kSlots ? slot : 0;
}

// Hides each slot's changeable parts first and then shows those its row needs, so nothing remains
// from the row shown there before. Run it whenever top_ or the visible rows change.
void MiscOptionsDialog::fillSlots() {
  for (int i = 1; i <= kSlots; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i - 1)];
    for (SkinElement* part : {slot.check, slot.upDown, slot.divider}) {
      if (part != nullptr) part->setVisible(false);
    }
    if (slot.field != 0) popupWindows().showControl(slot.field, false);
    slot.fieldShown = false;
    const MiscOptionRow* row = rowInSlot(i);
    // The tag is the row's number in the whole list, not the slot's: with top_ at 3, slot 2 is
    // tagged "4". The mouse handlers read the row back from it, and "-1" marks an empty slot.
    const std::string tag = row != nullptr ? std::to_string(top_ + i - 1) : "-1";
    for (SkinElement* tagged : {slot.label, slot.catcher, slot.check}) {
      if (tagged != nullptr) tagged->setStringMember(tag);
    }
    if (slot.label != nullptr) slot.label->setText(row != nullptr ? row->title : "");
    if (row == nullptr) continue;
    if (row->last && slot.divider != nullptr) slot.divider->setVisible(true);
    if (row->kind == MiscRowKind::Check && slot.check != nullptr) {
      slot.check->setVisible(true);
      slot.check->setChecked(row->checked);
    } else if (row->kind == MiscRowKind::Number) {
      if (slot.upDown != nullptr) slot.upDown->setVisible(true);
      if (slot.field != 0) {
        popupWindows().setText(slot.field, row->value);
        popupWindows().showControl(slot.field, true);
        slot.fieldShown = true;
      }
    }
  }
  // The selected row may now be in another slot or out of view, so the arrows are set again.
  selectRow(selected_);
}

// Only -1 clears the description. A selected row that is scrolled out of view loses its arrow, but
// its text stays.
void MiscOptionsDialog::selectRow(int row) {
  selected_ = row;
  if (row == -1 && description_ != nullptr) description_->setText("");
  for (int i = 1; i <= kSlots; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i - 1)];
    const MiscOptionRow* shown = rowInSlot(i);
    const bool match = shown != nullptr && top_ + i - 1 == row;
    if (slot.arrow != nullptr) slot.arrow->setVisible(match);
    if (match && description_ != nullptr) description_->setText(shown->description);
  }
}

void MiscOptionsDialog::updateScrollRange() {
  if (scrollBar_ == nullptr || !scrollBar_->hasObject()) return;
  const int count = static_cast<int>(rows_.size());
  // The upper end is at least 1, so an empty list still gives a valid range.
  scrollBar_->object()->setScrollState({1, std::max(1, count), kSlots, top_});
  scrollBar_->redraw();
}

void MiscOptionsDialog::scrollTo(int top) {
  const int count = static_cast<int>(rows_.size());
  // The last slot stops at the last row: 20 rows allow a top of 13 at most, showing 13 to 20. With
  // 5 rows the limit is -2, and the outer max brings it back to 1.
  top_ = std::max(1, std::min(top, count - kSlots + 1));
  endDrag();
  fillSlots();
  updateScrollRange();
}

void MiscOptionsDialog::addFlag(const TeskDomNode& flag) {
  rows_.push_back(flagRow(flag));
  updateScrollRange();
  // A row that lands in view shows at once.
  if (static_cast<int>(rows_.size()) < top_ + kSlots) fillSlots();
}

// Stores the value as given; the range is the caller's business. The field is rewritten only when
// its text differs, so typing a plain number within range does not disturb the field.
void MiscOptionsDialog::setNumber(int slot, int value) {
  MiscOptionRow* row = rowInSlot(slot);
  if (row == nullptr) return;
  row->value = std::to_string(value);
  const skin::WindowId field = editBox(slot);
  if (field != 0 && popupWindows().text(field) != row->value) popupWindows().setText(field, row->value);
}

void MiscOptionsDialog::stepNumber(int slot, int delta) {
  MiscOptionRow* row = rowInSlot(slot);
  // Arrows of a slot beyond the rows, or of a row that is no number, change nothing.
  if (row == nullptr || row->kind != MiscRowKind::Number) return;
  // std::clamp needs its upper bound not below the lower one. A row with min 5 and max 0 is
  // therefore held at 5.
  setNumber(slot, std::clamp(clampedNumber(*row, row->value) + delta, row->min, std::max(row->min, row->max)));
}

// Does nothing when no drag is on, so callers need not check first.
void MiscOptionsDialog::endDrag() {
  if (dragRow_ == 0) return;
  const int slot = dragSlot_;
  dragRow_ = 0;
  dragSlot_ = 0;
  if (MiscOptionRow* row = rowInSlot(slot)) setNumber(slot, clampedNumber(*row, row->value));
}

void MiscOptionsDialog::apply() {
  Settings& settings = *Settings::instance();
  for (const MiscOptionRow& row : rows_) {
    if (row.server) {
      // An empty command means there is nothing to tell the server about this row.
      const std::string command = flagCommand(row);
      if (!command.empty()) ServerInterface::instance().sendCommand(command, false, false);
      continue;
    }
    if (row.node == nullptr) continue;
    row.node->setAttribute("checked", row.checked ? "1" : "0");
    row.node->setAttribute("value", row.value);
    // The media switches take "off", so a checked row passes false; local echo takes the checked
    // state as it is.
    if (row.id == "music")
      toggleMusic(!row.checked);
    else if (row.id == "sound")
      toggleSound(!row.checked);
    else if (row.id == "images")
      toggleImages(!row.checked);
    else if (row.id == "localEcho")
      setGlobalOptionFlag(row.checked);
  }
  // The copy is about to be handed over, so the rows let go of their pointers into it.
  for (MiscOptionRow& row : rows_) row.node = nullptr;
  settings.replaceSection(std::move(optionsCopy_));
  settings.apply(kSettingsOptions);
}

int MiscOptionsDialog::onClick(SkinElement* element) {
  // The base class goes first, for the buttons given to openPopup such as Okay and Cancel.
  if (SkinnedDialog::onClick(element) != 0) return 1;
  if (const int slot = slotOf(element, "UpArrow")) {
    stepNumber(slot, 1);
    return 1;
  }
  if (const int slot = slotOf(element, "DownArrow")) {
    stepNumber(slot, -1);
    return 1;
  }
  if (const int slot = slotOf(element, "MiscCheck")) {
    // The skin flips the box before the click, and only for a press released on it.
    if (MiscOptionRow* row = rowInSlot(slot)) row->checked = element->isChecked();
    return 1;
  }
  return 0;
}

// The second of two quick clicks on an arrow thus counts as a step of its own.
int MiscOptionsDialog::onDoubleClick(SkinElement* element) { return onClick(element); }

int MiscOptionsDialog::onMouseDown(SkinElement* element, int, int, int) {
  const std::string name = element->getName();
  // The prefix covers both the label and the click catcher of a slot.
  if (startsWith(name, "MiscSlot")) {
    const std::string& tag = element->getTag();
    selectRow(tag.empty() || tag == "-1" ? -1 : std::atoi(tag.c_str()));
    return 1;
  }
  if (const int slot = slotOf(element, "Thumb")) {
    MiscOptionRow* row = rowInSlot(slot);
    if (row == nullptr || row->kind != MiscRowKind::Number) return 1;
    // The drag counts from the number held now, and the field is brought to the same number before
    // the first move.
    dragStart_ = clampedNumber(*row, row->value);
    setNumber(slot, dragStart_);
    dragRow_ = top_ + slot - 1;
    dragSlot_ = slot;
    dragWraps_ = 0;
    return 1;
  }
  return slotOf(element, "MiscCheck") != 0 ? 1 : 0;
}

int MiscOptionsDialog::onMouseUp(SkinElement* element, int, int, int) {
  if (dragRow_ != 0) {
    endDrag();
    return 1;
  }
  // A click on a row leaves the number being typed. On the release: the desktop gives the dialog's
  // keyboard to a control of its own choosing as the press comes.
  if (startsWith(element->getName(), "MiscSlot") && keySink_ != 0) {
    popupWindows().focus(keySink_);
    for (const Slot& slot : slots_) {
      if (!slot.fieldShown) continue;
      // An equal start and end leaves nothing selected and puts the caret behind the last digit.
      const int end = static_cast<int>(popupWindows().text(slot.field).size());
      popupWindows().setSelection(slot.field, end, end);
    }
    return 1;
  }
  return slotOf(element, "MiscCheck") != 0 ? 1 : 0;
}

int MiscOptionsDialog::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  if (element != scrollBar_) return 0;
  // The list follows the thumb while it moves; its release moves nothing more.
  if (const std::optional<int> top = scrolledTop(code, top_, kSlots, trackPosition, false)) scrollTo(*top);
  return 1;
}

// Positive notches move towards the first row: from top 5, one notch gives 4. scrollTo keeps the
// result in the list.
void MiscOptionsDialog::onPopupWheel(skin::WindowId, int notches) {
  scrollTo(top_ - notches);
  // The row now under the pointer is the one described.
  hover(popupWindows().cursorPosition());
}

void MiscOptionsDialog::onFieldChanged(skin::WindowId field) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (editBox(slot) != field) continue;
    MiscOptionRow* row = rowInSlot(slot);
    if (row == nullptr || row->kind != MiscRowKind::Number) return;
    // The typed text becomes a number at each change, so the row holds no half-typed text.
    setNumber(slot, clampedNumber(*row, popupWindows().text(field)));
    return;
  }
}

void MiscOptionsDialog::onPopupMouseMove(skin::WindowId, skin::Point screen, bool leftDown) {
  if (dragRow_ == 0) {
    hover(screen);
    return;
  }
  // The button may have been released where no element reported it; a move without it ends the
  // drag too.
  if (!leftDown) {
    endDrag();
    return;
  }
  followThumb(screen);
}

// The value comes from the pointer's position, not from the last move. With a start of 50, the
// box's middle at 400 and the pointer at 390, it is 50 - 390 + 400 = 60. On a screen 1000 high, y
// = 0 gives 450; the pointer then goes to 998 with one wrap counted, and the next value is 1000 +
// 50 - 998 + 400 = 452, so the number runs on almost without a jump.
void MiscOptionsDialog::followThumb(skin::Point screen) {
  MiscOptionRow* row = rowInSlot(dragSlot_);
  const Slot& slot = slots_[static_cast<std::size_t>(dragSlot_ - 1)];
  if (row == nullptr || slot.upDown == nullptr || popup_.form() == nullptr) return;
  PopupWindows& windows = popupWindows();
  EdgeRect box;
  slot.upDown->position(popup_.form(), box);
  const long long centre = windows.clientToScreen(popup_.window(), {0, (box.top + box.bottom) / 2}).y;
  const long long height = windows.screenHeight(popup_.window());
  // One step per pixel of the pointer above the middle of the number's box; a whole screen's
  // height more for each time the pointer wrapped from the top edge to the bottom one.
  long long value = dragWraps_ * height + dragStart_ - screen.y + centre;
  // The limits are tested before the screen edges, so a pinned number does not wrap the pointer.
  const int low = row->min;
  const int high = std::max(row->min, row->max);
  auto onScreen = [&](long long y) {
    return static_cast<int>(height > 0 ? std::clamp<long long>(y, 0, height - 1) : y);
  };
  if (value < low) {
    // Pinned; the pointer goes back by the excess, so that moving up raises the number at once.
    windows.warpPointer(popup_.window(), {screen.x, onScreen(screen.y - (low - value))});
    value = low;
  } else if (value > high) {
    // The same the other way: with a maximum of 100, a value of 110 at y = 340 sends the pointer
    // to 350, where the formula gives 100.
    windows.warpPointer(popup_.window(), {screen.x, onScreen(screen.y + (value - high))});
    value = high;
  } else if (height > 2 && screen.y <= 0) {
    // At the screen's edge the pointer comes back at the other one, and the drag goes on.
    ++dragWraps_;
    // One pixel short of the bottom row, which would itself count as an edge and wrap straight
    // back; the other branch uses 1 instead of 0 for the same reason.
    windows.warpPointer(popup_.window(), {screen.x, static_cast<int>(height - 2)});
  } else if (height > 2 && screen.y >= height - 1) {
    --dragWraps_;
    windows.warpPointer(popup_.window(), {screen.x, 1});
  }
  // The value lies between low and high here, so the cast to int loses nothing.
  setNumber(dragSlot_, static_cast<int>(value));
}

// Works in the form's coordinates, so the screen point is first moved by the window's origin. A
// pointer over no row leaves -1, which clears the selection and its description.
void MiscOptionsDialog::hover(skin::Point screen) {
  SkinElement* form = popup_.form();
  if (form == nullptr) return;
  const skin::Point origin = popupWindows().clientToScreen(popup_.window(), {0, 0});
  const skin::Point at{screen.x - origin.x, screen.y - origin.y};
  auto over = [&](const SkinElement* element) {
    if (element == nullptr) return false;
    EdgeRect rect;
    element->position(form, rect);
    return strictlyInside(rect, at);
  };
  WindowCursor pointer = WindowCursor::Arrow;
  int row = -1;
  for (const Slot& slot : slots_) {
    // Only a slot showing a number field gives the thumb and arrows their own pointer shapes.
    if (slot.fieldShown) {
      if (over(slot.thumb)) pointer = WindowCursor::SizeNorthSouth;
      if (over(slot.up) || over(slot.down)) pointer = WindowCursor::Hand;
    }
    if (over(slot.catcher) && slot.catcher->getTag() != "-1") row = std::atoi(slot.catcher->getTag().c_str());
  }
  popupWindows().setPointer(popup_.window(), pointer);
  // Skipped while the row stays the same, so moving within a row does not set its text again.
  if (row != selected_) selectRow(row);
}

}  // namespace kestrane
