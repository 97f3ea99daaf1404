/*
 * Opens the dialog, builds its controls, switches between the tabs and routes clicks, colour picks
 * and the final commit. Each tab's list holds plain pointers into its working copy, so the list is
 * filled before the rows are drawn and emptied at commit. Clicks go first to the buttons
 * registered in show(), then to the preset rows, then to the shown list tab by name prefix. The
 * list code acts on the tab in current_, which is why some methods switch it briefly and put it
 * back. While editorOpen_ is set, clicks are swallowed and focus goes to the item editor.
 */
#include "kestrane/dialogs/highlights/HighlightsDialog.h"

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/AddEditHighlight.h"
#include "kestrane/dialogs/highlights/PaletteHandler.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {
namespace {

// Indexed by HighlightTabIndex, so the order here must match that enum.
const char* const kTabButtons[] = {"PresetTabButton", "CustomTabButton", "NamesTabButton", "IgnoreTabButton"};

}  // namespace

HighlightsDialog::HighlightsDialog() = default;
HighlightsDialog::~HighlightsDialog() = default;

// Returns false when the popup cannot be opened. The steps after opening depend on order: element
// lookups need the open popup, and showTab needs the filled lists, the sound field and the sample
// window to show or hide.
bool HighlightsDialog::show() {
  std::vector<Button> buttons = {{"PresetEntireLineChk", [this] { flipPresetEntireLine(); }},
                                 // Read at Okay.
                                 {"IgnoreDisableIgnoresChk", [] {}},
                                 {"CustomSelect", [this] { selectSound(); }},
                                 {"CustomListen",
                                  [this] {
                                    // Plays what the field holds at the click, which may differ
                                    // from the path stored in any entry when nothing is selected.
                                    const std::string path = popupWindows().text(soundField_);
                                    if (!path.empty()) playWaveFile(path);
                                  }},
                                 {"CustomClear", [this] { clearSound(); }}};
  for (int t = kPresetTab; t <= kIgnoreTab; ++t) {
    const std::string prefix = tabs_[static_cast<std::size_t>(t)].prefix;
    // The tab number is captured by value, since the loop variable is gone when the button is
    // clicked.
    buttons.push_back({kTabButtons[t], [this, t] { showTab(t); }});
    buttons.push_back({prefix + "Okay", [this] {
                         // Must come before closing: commit() still reads the ignore check box
                         // from the popup's form.
                         commit();
                         closeDialog();
                       }});
    buttons.push_back({prefix + "Cancel", closeDialog});
  }
  if (!openPopup("Highlights", "Text Highlights", false, std::move(buttons), "PresetCancel", "PresetOkay"))
    return false;
  popup_.makeModal();
  // Every list is filled up front, so switching tabs later only redraws and keeps each tab's
  // selection and scroll position.
  for (HighlightTab& tab : tabs_) fillItems(tab);
  buildPresetTab();
  for (int tab : {kCustomTab, kNamesTab, kIgnoreTab}) buildListTab(tab);
  if (SkinElement* disable = popup_.find("IgnoreDisableIgnoresChk"))
    disable->setChecked(tabs_[kIgnoreTab].copy->getAttribute("disable") == "y");
  showTab(kPresetTab);
  return true;
}

void HighlightsDialog::releaseControls() {
  // An editor still open would keep this dialog as its owner.
  AddEditHighlight::closeEditor();
  presetPalette_.reset();
  customPalette_.reset();
  namesPalette_.reset();
  sample_.reset();
}

// Collects the section's element children in document order, skipping other nodes such as text.
// The pointers are borrowed from the working copy, so this has to run again whenever the section
// is replaced, as resetTab() does. Scroll position and selection start over because old positions
// mean nothing in the new list.
void HighlightsDialog::fillItems(HighlightTab& tab) {
  tab.items.clear();
  for (TeskDomNode* child = tab.copy->firstChild(); child != nullptr; child = child->nextSibling()) {
    if (child->isElement()) tab.items.push_back(child);
  }
  tab.top = 1;
  tab.selected = 0;
}

// Registers the tab's skin objects so that their events reach this dialog, and creates the
// controls the skin does not supply. The names are built from the tab's prefix, so "Custom" and
// row 3 give "CustomSlot3Lbl" and "CustomSlot3ClickCatcher".
void HighlightsDialog::buildListTab(int index) {
  const std::string prefix = tabs_[static_cast<std::size_t>(index)].prefix;
  for (int k = 1; k <= kRows; ++k) {
    popup_.watch(*this, prefix + "Slot" + std::to_string(k) + "Lbl");
    popup_.watch(*this, prefix + "Slot" + std::to_string(k) + "ClickCatcher");
  }
  for (const char* action :
       {"Add", "Edit", "Delete", "Reset", "MatchPartialChk", "IgnoreCaseChk", "Okay", "Cancel", "VScrollBar"})
    popup_.watch(*this, prefix + action);
  // Ignores carry no colours and have no sort buttons or entire-line box, so that tab gets no
  // palette handler either.
  if (index != kIgnoreTab) {
    for (const char* action : {"Length", "Content", "Color", "EntireLineChk"}) popup_.watch(*this, prefix + action);
    SkinElement* tabElement = popup_.find(prefix + "Tab");
    SkinElement* palette = tabElement != nullptr ? tabElement->findChild("Palette", true) : nullptr;
    auto handler =
        std::make_unique<PaletteHandler>(this, index == kCustomTab ? "custom" : "names", palette, popup_.window());
    (index == kCustomTab ? customPalette_ : namesPalette_) = std::move(handler);
  } else {
    popup_.watch(*this, "IgnoreDisableIgnoresChk");
  }
  if (index == kCustomTab) {
    for (const char* name : {"CustomSelect", "CustomListen", "CustomClear"}) popup_.watch(*this, name);
    // The outer box's rectangle is the fallback for a skin without an inner edit box.
    EdgeRect rect = popup_.rectOf("CustomSoundEditBox");
    if (SkinElement* box = popup_.find("CustomSoundEditBox")) {
      if (SkinElement* inner = box->findChild("InnerEditBox", true)) {
        EdgeRect innerRect;
        inner->position(popup_.form(), innerRect);
        rect = innerRect;
        skin::Font font;
        inner->getFont(font);
        const int line = popupWindows().rowHeight(font);
        // Centres a one-line field in a taller box: with a height of 24 and a line of 16, the top
        // moves down by 4 and the bottom lies 16 below it. A box no taller than the line is used
        // as it is.
        if (rect.height() > line) {
          rect.top += (rect.height() - line) / 2;
          rect.bottom = rect.top + line;
        }
      }
    }
    soundField_ = popupWindows().createField(popup_.window(), rect, this);
    popup_.lookFrom("InnerEditBox", soundField_);
    if (SkinElement* shown = popup_.form()->findChild("InnerEditBox", false)) shown->setText("");
  }
}

// Makes a tab current and shows its page, hiding the others. Enter and Escape are moved to the new
// tab's own Okay and Cancel, since each page has its own pair. An index outside the four tabs is
// ignored.
void HighlightsDialog::showTab(int index) {
  if (index < kPresetTab || index > kIgnoreTab) return;
  current_ = index;
  const std::string shown = tabs_[static_cast<std::size_t>(index)].prefix;
  popup_.setKeyButtons(*this, shown + "Cancel", shown + "Okay");
  for (int t = kPresetTab; t <= kIgnoreTab; ++t) {
    const std::string prefix = tabs_[static_cast<std::size_t>(t)].prefix;
    if (SkinElement* page = popup_.form()->findChild(prefix + "Tab", false)) page->setVisible(t == index);
    if (SkinElement* button = popup_.form()->findChild(kTabButtons[t], false)) button->setChecked(t == index);
  }
  // The sound field and the sample are windows of their own rather than part of a tab's page, so
  // hiding the page does not hide them.
  popupWindows().showControl(soundField_, index == kCustomTab);
  if (sample_ != nullptr && sample_->frameWindow() != 0)
    frameWindows().show(sample_->frameWindow(), index == kPresetTab);
  // The preset tab has no list, so there are no rows, details or scroll bar to draw.
  if (index == kPresetTab) return;
  showRows();
  showDetails();
  showScrollBar();
}

// Gives -1 for an unknown name, and for the ignores, which have no colour picker.
int HighlightsDialog::tabOfName(const std::string& tabName) const {
  if (tabName == "preset") return kPresetTab;
  if (tabName == "custom") return kCustomTab;
  if (tabName == "names") return kNamesTab;
  return -1;
}

void HighlightsDialog::pickColor(const std::string& tabName, const char* attribute, const std::string& value) {
  const int index = tabOfName(tabName);
  if (index < 0) return;
  HighlightTab& tab = tabs_[static_cast<std::size_t>(index)];
  if (index == kPresetTab) {
    // selectedPreset_ counts from 1 and kPresetRows from 0: selected preset 3 is row index 2.
    const int item = selectedPreset_ - 1;
    if (item < 0 || item >= kPresetCount) return;
    TeskDomNode* node = tab.copy->findChildByAttribute("id", kPresetRows[static_cast<std::size_t>(item)].id);
    if (node == nullptr) {
      // A settings file without this preset: the pick makes its entry rather than being lost.
      auto made = TeskDomNode::createElement("p");
      made->setAttribute("id", kPresetRows[static_cast<std::size_t>(item)].id);
      // Taken before the move, because the new element is handed over to the change record and is
      // still needed for the colour below.
      node = made.get();
      tab.changes.recordAdd(tab.copy, std::move(made));
    }
    tab.changes.setAttribute(node, attribute, value);
    changePresetSelection(item);
    return;
  }
  TeskDomNode* item = listItemAt(tab.items, tab.selected);
  if (item == nullptr) return;
  tab.changes.setAttribute(item, attribute, value);
  // A pick for a hidden tab is stored without drawing; showTab() draws it when the tab comes up.
  if (index == current_) {
    showRows();
    showDetails();
  }
}

void HighlightsDialog::refreshColors(const std::string& tabName) {
  const int index = tabOfName(tabName);
  if (index == kPresetTab) {
    // Presets are redrawn by selecting them in turn, so the current choice is kept here and
    // selected again at the end.
    const int shown = selectedPreset_ - 1;
    for (int item = 0; item < kPresetCount - 1; ++item) changePresetSelection(item);
    changePresetSelection(shown);
    return;
  }
  if (index < 0) return;
  const int before = current_;
  // showRows() and showDetails() draw the current tab, so the named tab stands in for it during
  // the two calls. The page shown on screen does not change.
  current_ = index;
  showRows();
  showDetails();
  current_ = before;
}

// Writes all four tabs, whichever tab's Okay was clicked. The ignore switch is recorded first, as
// it is read only now and must be among the changes handed over. Afterwards the section pointers
// and lists are cleared, so the dialog can only be closed from here.
void HighlightsDialog::commit() {
  HighlightTab& ignores = tabs_[kIgnoreTab];
  const SkinElement* disable = popup_.form()->findChild("IgnoreDisableIgnoresChk", false);
  ignores.changes.setAttribute(ignores.copy, "disable", disable != nullptr && disable->isChecked() ? "y" : "n");
  for (HighlightTab& tab : tabs_) {
    tab.working.commit();
    tab.copy = nullptr;
    tab.items.clear();
    tab.selected = 0;
  }
  // Applies the settings again, which rebuilds the highlight table.
  Palette::reloadColors();
}

// Runs after the box has flipped itself, so isChecked() is already the wanted state. The flag is
// stored as "y" or by having no "line" attribute at all.
void HighlightsDialog::flipPresetEntireLine() {
  SkinElement* check = popup_.form()->findChild("PresetEntireLineChk", false);
  if (check == nullptr) return;
  const int item = selectedPreset_ - 1;
  TeskDomNode* node =
      item >= 0 ? tabs_[kPresetTab].copy->findChildByAttribute("id", kPresetRows[static_cast<std::size_t>(item)].id)
                : nullptr;
  // Without an entry for the preset the flag has nowhere to go, so the box is turned back. Unlike
  // a colour pick, this makes no entry.
  if (node == nullptr) {
    check->setChecked(!check->isChecked());
    return;
  }
  if (check->isChecked())
    tabs_[kPresetTab].changes.setAttribute(node, "line", "y");
  else
    tabs_[kPresetTab].changes.removeAttribute(node, "line");
  changePresetSelection(item);
}

// Returns 1 when the click is used up and 0 when it is not. Clicks during editing count as used,
// so nothing can delete or reselect an entry under the editor.
int HighlightsDialog::onClick(SkinElement* element) {
  if (editorOpen_) return 1;
  if (SkinnedDialog::onClick(element) != 0) return 1;
  const std::string name = element->getName();
  for (std::size_t item = 0; item < kPresetRows.size(); ++item) {
    if (name == kPresetRows[item].skinObject) {
      changePresetSelection(static_cast<int>(item));
      return 1;
    }
  }
  // The rest are the list tabs' own: their names begin with the tab's prefix, and only the shown
  // tab's act.
  for (int t = kCustomTab; t <= kIgnoreTab; ++t) {
    const std::string prefix = tabs_[static_cast<std::size_t>(t)].prefix;
    if (!name.starts_with(prefix)) continue;
    // "CustomSlot3Lbl" is passed on as "Slot3Lbl" while the Custom tab is current.
    return t == current_ ? onListTabClick(name.substr(prefix.size()), element) : 0;
  }
  return 0;
}

int HighlightsDialog::onListTabClick(const std::string& action, SkinElement* element) {
  if (action.starts_with("Slot")) {
    // The conversion stops at the first letter: "Slot3Lbl" leaves "3Lbl", which gives 3. A name
    // without a number gives 0, which selectRow() ignores.
    selectRow(std::atoi(action.substr(4).c_str()));
    return 1;
  }
  // The check boxes pass their element along, since setFlag() reads the new state from it. The
  // attribute names here must agree with those showDetails() reads.
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"Add",
       [this] {
         // Set only when an editor really opened; otherwise the dialog would go on ignoring clicks
         // with no editor to close.
         if (AddEditHighlight::open(this, current_, nullptr) != nullptr) editorOpen_ = true;
       }},
      {"Edit", [this] { editSelected(); }},
      {"Delete", [this] { deleteSelected(); }},
      {"Reset", [this] { resetTab(); }},
      {"Length", [this] { sortTab(HighlightSort::Length); }},
      {"Content", [this] { sortTab(HighlightSort::Content); }},
      {"Color", [this] { sortTab(HighlightSort::Color); }},
      {"EntireLineChk", [this, element] { setFlag(element, "line"); }},
      {"MatchPartialChk", [this, element] { setFlag(element, "word"); }},
      {"IgnoreCaseChk", [this, element] { setFlag(element, "case"); }}};
  for (const auto& [suffix, run] : actions) {
    if (action == suffix) {
      run();
      return 1;
    }
  }
  return 0;
}

int HighlightsDialog::onDoubleClick(SkinElement* element) {
  if (editorOpen_ || current_ == kPresetTab) return 1;
  const std::string prefix = tabs_[static_cast<std::size_t>(current_)].prefix;
  const std::string name = element->getName();
  // Skips the prefix and the four letters of "Slot", leaving the row number for editRow() to
  // check.
  if (name.starts_with(prefix + "Slot")) editRow(std::atoi(name.substr(prefix.size() + 4).c_str()));
  return 1;
}

// While the editor is open, it is where the keyboard goes.
void HighlightsDialog::onPopupFocused(skin::WindowId) {
  if (editorOpen_) AddEditHighlight::focusEditor();
}

}  // namespace kestrane
