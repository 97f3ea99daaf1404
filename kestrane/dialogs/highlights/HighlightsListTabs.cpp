// The Custom, Names and Ignore tabs of the highlights dialog: eight rows over the tab's list, the
// selected item's details, and the commands that change the list and its items.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/AddEditHighlight.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/dialogs/highlights/PaletteHandler.h"
#include "kestrane/dialogs/skinned/ScrollSteps.h"
#include "kestrane/platform/Services.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

constexpr const char* kNothingSelected = "Nothing selected";
constexpr const char* kSelectFirst = "First add or select an item from the list.";
constexpr const char* kWhite = "#FFFFFF";

// The arrows are named without "Slot": "Custom", "Arrow" and 3 give "CustomArrow3".
std::string rowName(const std::string& prefix, const char* part, int k) { return prefix + part + std::to_string(k); }

// The cells under the "Length" and "Colour" headers of a row: the keys those headers sort by, the
// text's length and its colour (written in that colour). A skin without the cells shows neither.
void showSortCells(SkinElement& form, const std::string& prefix, int k, const TeskDomNode* item, ColorRef text) {
  SkinElement* length = form.findChild(prefix + "Slot" + std::to_string(k) + "Length", false);
  SkinElement* color = form.findChild(prefix + "Slot" + std::to_string(k) + "Color", false);
  if (length != nullptr) length->setText(item != nullptr ? std::to_string(item->getAttribute("text").size()) : "");
  if (color == nullptr) return;
  color->setText(item != nullptr ? colorToString(text) : "");
  if (item != nullptr && text != kNoColor) color->setTextColor(text);
}

}  // namespace

// Draws the eight rows from the current tab's list, starting at its top item: with top 5, row 3
// shows item 7. Rows past the end are blanked, so text from a longer list or an earlier scroll
// position does not stay behind. A row the skin lacks is skipped.
void HighlightsDialog::showRows() {
  if (current_ == kPresetTab) return;
  const HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  const std::string prefix = tab.prefix;
  // The Custom tab's palette resolves colours for all three list tabs, as the Ignore tab has none
  // of its own.
  const Palette* palette = customPalette_.get();
  for (int k = 1; k <= kRows; ++k) {
    SkinElement* label = popup_.form()->findChild(prefix + "Slot" + std::to_string(k) + "Lbl", false);
    if (label == nullptr) continue;
    const TeskDomNode* item = listItemAt(tab.items, tab.top + k - 1);
    if (item == nullptr) {
      label->setText("");
      label->setBackgroundAlpha(0);
      showSortCells(*popup_.form(), prefix, k, nullptr, kNoColor);
      continue;
    }
    label->setText(item->getAttribute("text"));
    ColorRef text = palette != nullptr ? palette->resolveColor(itemColor(*item), "", true) : kNoColor;
    // A colour that cannot be resolved is shown as white, the same as an entry without one.
    label->setTextColor(text == kNoColor ? 0xFFFFFF : text);
    showSortCells(*popup_.form(), prefix, k, item, text == kNoColor ? 0xFFFFFF : text);
    const std::string background = itemBackground(*item);
    const ColorRef fill =
        background.empty() || palette == nullptr ? kNoColor : palette->resolveColor(background, "", false);
    // Covers both an entry without a background and one whose background cannot be resolved; the
    // label is then see-through.
    if (fill == kNoColor) {
      label->setBackgroundAlpha(0);
    } else {
      label->setBackgroundAlpha(255);
      label->setBackgroundColor(fill);
    }
  }
}

// Shows the selected item's arrow, check boxes, sound and colours. With nothing selected the same
// code clears them: boxes off, sound empty, white on transparent. Call it after every change of
// selection or scroll position, since the arrow depends on both.
void HighlightsDialog::showDetails() {
  if (current_ == kPresetTab) return;
  const HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  const std::string prefix = tab.prefix;
  for (int k = 1; k <= kRows; ++k) {
    // With top 4 and item 6 selected, row 3 has the arrow. A selected item scrolled out of view
    // stays selected but has no arrow.
    if (SkinElement* arrow = popup_.form()->findChild(rowName(prefix, "Arrow", k), false))
      arrow->setVisible(tab.selected != 0 && tab.top + k - 1 == tab.selected);
  }
  const TeskDomNode* item = listItemAt(tab.items, tab.selected);
  const std::pair<const char*, const char*> checks[] = {
      {"EntireLineChk", "line"}, {"MatchPartialChk", "word"}, {"IgnoreCaseChk", "case"}};
  // Each box with the attribute it stands for, the same pairs that onListTabClick() passes to
  // setFlag().
  for (const auto& [check, attribute] : checks) {
    if (current_ == kIgnoreTab && std::string_view(check) == "EntireLineChk") continue;
    if (SkinElement* box = popup_.form()->findChild(prefix + check, false))
      box->setChecked(item != nullptr && itemFlag(*item, attribute));
  }
  if (current_ == kCustomTab) popupWindows().setText(soundField_, item != nullptr ? item->getAttribute("sound") : "");
  if (current_ != kIgnoreTab) showItemColors(item);
}

// Fills the two colour cells of the palette beside the list. The tooltips give the value as
// stored, for example "@0" for a newly added entry, while the cells show the colour it resolves
// to.
void HighlightsDialog::showItemColors(const TeskDomNode* item) {
  PaletteHandler* palette = (current_ == kCustomTab ? customPalette_ : namesPalette_).get();
  if (palette == nullptr || palette->container() == nullptr) return;
  const std::string text = item != nullptr ? itemColor(*item) : kWhite;
  const std::string background = item != nullptr ? itemBackground(*item) : "";
  if (SkinElement* cell = palette->container()->findChild("foregroundColor", false)) {
    const ColorRef color = palette->resolveColor(text, "", true);
    cell->setBackgroundColor(color == kNoColor ? 0xFFFFFF : color);
    cell->setToolTip("Color: " + text);
  }
  if (SkinElement* cell = palette->container()->findChild("backgroundColor", false)) {
    const ColorRef color = background.empty() ? kNoColor : palette->resolveColor(background, "", false);
    // Without a background the cell keeps its earlier colour, and its "transparent" child is shown
    // to mark that there is none.
    if (color != kNoColor) cell->setBackgroundColor(color);
    if (SkinElement* transparent = cell->findChild("transparent", false)) transparent->setVisible(color == kNoColor);
    cell->setToolTip("Color: " + (background.empty() ? std::string("transparent") : background));
  }
}

void HighlightsDialog::showScrollBar() {
  if (current_ == kPresetTab) return;
  const HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  SkinElement* bar = popup_.form()->findChild(std::string(tab.prefix) + "VScrollBar", false);
  if (bar == nullptr || !bar->hasObject()) return;
  const int count = static_cast<int>(tab.items.size());
  // An empty list is given as one item, so the range never ends before it starts.
  bar->object()->setScrollState({1, std::max(1, count), kRows, tab.top});
  // Shown but idle while every item fits.
  bar->object()->setEnabled(count > kRows);
  bar->redraw();
}

void HighlightsDialog::scrollTo(int top) {
  if (current_ == kPresetTab) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  const int count = static_cast<int>(tab.items.size());
  // The last allowed top fills all rows: 20 items allow up to 13, which shows 13 to 20. With 5
  // items the limit would be -2, so it is raised to 1; std::clamp needs an upper bound no lower
  // than the lower one.
  tab.top = std::clamp(top, 1, std::max(1, count - kRows + 1));
  showRows();
  showDetails();
  showScrollBar();
}

// Handles only the scroll bar of the current list tab and returns 0 for others. When scrolledTop()
// gives no new position the list stays put, but the event still counts as handled.
int HighlightsDialog::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  if (current_ == kPresetTab ||
      element->getName() != std::string(tabs_[static_cast<std::size_t>(current_)].prefix) + "VScrollBar")
    return 0;
  const int top = tabs_[static_cast<std::size_t>(current_)].top;
  if (const std::optional<int> next = scrolledTop(code, top, kRows - 1, trackPosition)) scrollTo(*next);
  return 1;
}

void HighlightsDialog::selectRow(int row) {
  if (current_ == kPresetTab || row < 1 || row > kRows) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  const int position = tab.top + row - 1;
  // A click on an empty row clears the selection: with top 4 and 5 items, row 3 means position 6,
  // which does not exist.
  tab.selected = position <= static_cast<int>(tab.items.size()) ? position : 0;
  showDetails();
}

// Expects the box to have flipped already, so its state is the new value. An unset flag is stored
// by removing the attribute, which itemFlag() reads as off.
void HighlightsDialog::setFlag(SkinElement* check, const char* attribute) {
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  TeskDomNode* item = listItemAt(tab.items, tab.selected);
  if (item == nullptr) {
    // The box flipped itself on the click: it goes back.
    check->setChecked(!check->isChecked());
    showMessage(kNothingSelected, kSelectFirst);
    return;
  }
  if (check->isChecked())
    tab.changes.setAttribute(item, attribute, "y");
  else
    tab.changes.removeAttribute(item, attribute);
}

// Creates an entry, appends it to the list, selects it and scrolls it into view. The caller names
// the tab, since the editor keeps the one it was opened for. Ignores get no colour attributes.
void HighlightsDialog::addItem(int index, const std::string& text) {
  if (index <= kPresetTab || index > kIgnoreTab) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(index)];
  auto item = TeskDomNode::createElement("h");
  item->setAttribute("text", text);
  if (index != kIgnoreTab) {
    item->setAttribute("color", "@0");
    item->setAttribute("bgcolor", "");
  }
  // Kept for the list, because the move below gives the element away.
  TeskDomNode* added = item.get();
  // Filled first, so the one record carries the whole entry.
  tab.changes.recordAdd(tab.copy, std::move(item));
  tab.items.push_back(added);
  tab.selected = static_cast<int>(tab.items.size());
  const int before = current_;
  // scrollTo() works on the current tab, so the entry's tab takes its place for the call.
  current_ = index;
  // Scrolls just far enough to put the new entry in the last row: with top 1, a ninth item gives
  // top 2. An entry already in view leaves the top alone.
  scrollTo(tab.selected > tab.top + kRows - 1 ? tab.selected - kRows + 1 : tab.top);
  current_ = before;
}

void HighlightsDialog::setItemText(int index, TeskDomNode* item, const std::string& text) {
  if (index <= kPresetTab || index > kIgnoreTab) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(index)];
  // The pointer is only compared, not followed, so an entry that has left the list since the
  // editor opened is ignored.
  if (std::find(tab.items.begin(), tab.items.end(), item) == tab.items.end()) return;
  tab.changes.setAttribute(item, "text", text);
  if (index == current_) showRows();
}

// The verb is used in both the title and the text of the message, so it must read well after "to".
TeskDomNode* HighlightsDialog::selectedItemOrTell(const std::string& verb) {
  const HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  TeskDomNode* item = listItemAt(tab.items, tab.selected);
  if (item == nullptr) showMessage("Unable to " + verb, "First select the item to " + verb + " from the list.");
  return item;
}

void HighlightsDialog::deleteSelected() {
  TeskDomNode* item = selectedItemOrTell("delete");
  if (item == nullptr) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  tab.changes.recordDelete(tab.copy, item);  // the entry is deleted on return
  // Goes by position, since the entry itself no longer exists. The selection must therefore still
  // be intact here and is cleared afterwards.
  tab.items.erase(tab.items.begin() + (tab.selected - 1));
  tab.selected = 0;
  // Rows past the end of a shorter list would show nothing.
  scrollTo(tab.top);
}

// Edits the selection, or tells the player to make one. Clicks are blocked only if the editor
// opened.
void HighlightsDialog::editSelected() {
  TeskDomNode* item = selectedItemOrTell("edit");
  if (item == nullptr) return;
  if (AddEditHighlight::open(this, current_, item) != nullptr) editorOpen_ = true;
}

void HighlightsDialog::editRow(int row) {
  if (row < 1 || row > kRows) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  // The editor changes the item it was opened on, which is the one the row shows.
  if (listItemAt(tab.items, tab.top + row - 1) == nullptr) return;
  // The row's item becomes the selection first, because editSelected() works on the selection and
  // not on a row.
  tab.selected = tab.top + row - 1;
  showDetails();
  editSelected();
}

// Asks first, with No as the default, and then resets only the current tab. The reset becomes
// final with Okay, like the other edits of the working copy.
void HighlightsDialog::resetTab() {
  if (!askYesNoDefaultNo("Reset to default",
                         "WARNING!\nAll of these custom settings will be erased! Are you sure you wish to reset to "
                         "the default custom highlights?"))
    return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  tab.working.resetRecorded();
  // The section is fetched again after the reset and the list refilled from it, so no pointer from
  // before the reset stays in use. fillItems() also clears the selection.
  tab.copy = tab.working.node();
  fillItems(tab);
  scrollTo(1);
}

// Changes only the order shown: no change is recorded and the section's elements stay where they
// are. The scroll position is kept, so the selected item may end up out of view.
void HighlightsDialog::sortTab(HighlightSort order) {
  HighlightTab& tab = tabs_[static_cast<std::size_t>(current_)];
  // The entry is remembered by pointer because sorting changes its position: if item 2 lands at
  // index 4, the selection becomes 5.
  TeskDomNode* selected = listItemAt(tab.items, tab.selected);
  sortHighlightItems(tab.items, order);
  if (selected != nullptr)
    tab.selected = static_cast<int>(std::find(tab.items.begin(), tab.items.end(), selected) - tab.items.begin()) + 1;
  showRows();
  showDetails();
}

void HighlightsDialog::selectSound() {
  // The flag stays set while the file dialog is up, so another click on the button does not open a
  // second one.
  if (choosingSound_) return;
  const HighlightTab& tab = tabs_[kCustomTab];
  if (listItemAt(tab.items, tab.selected) == nullptr) {
    showMessage("Unable to select sound", "First select the item you want associated with a sound.");
    return;
  }
  platform::OpenFileRequest request;
  request.title = "Select Sound File";
  request.folder = Settings::instance()->getMisc("highlightSoundDir");
  request.filters = {{"Wave Sound (*.wav)", "*.wav"}, {"All Files (*.*)", "*.*"}};
  request.defaultExtension = "wav";
  request.fileMustExist = true;
  choosingSound_ = true;
  const std::optional<std::string> path = platform::Services::instance().fileDialogs().openFile(request);
  // This has to come before any member is touched, since the object may be gone; existing() is
  // compared with the bare pointer only.
  if (existing() != this) return;  // closed while the file dialog was up
  choosingSound_ = false;
  if (!path) return;
  popupWindows().setText(soundField_, *path);
  // Looks the selection up again instead of relying on an entry found before the file dialog ran.
  writeSound(*path);
  // The next choice starts in this file's folder.
  Settings::instance()->setMisc("highlightSoundDir", std::filesystem::path(*path).parent_path().string());
}

void HighlightsDialog::clearSound() {
  popupWindows().setText(soundField_, "");
  writeSound("");
}

// Stores the path in the selected Custom entry; an empty path removes the attribute. Choosing,
// clearing and typing all end here.
void HighlightsDialog::writeSound(const std::string& path) {
  HighlightTab& tab = tabs_[kCustomTab];
  TeskDomNode* item = listItemAt(tab.items, tab.selected);
  if (item == nullptr) {
    // Clearing with nothing selected passes silently, as there is nothing to lose.
    if (!path.empty()) showMessage(kNothingSelected, kSelectFirst);
    return;
  }
  if (!path.empty())
    tab.changes.setAttribute(item, "sound", path);
  else if (item->queryAttribute("sound"))
    tab.changes.removeAttribute(item, "sound");
}

// Stores typed paths as they change, without waiting for Okay. Changes made while the item editor
// is open are not written.
void HighlightsDialog::onFieldChanged(skin::WindowId field) {
  if (field == soundField_ && !editorOpen_) writeSound(popupWindows().text(soundField_));
}

}  // namespace kestrane
