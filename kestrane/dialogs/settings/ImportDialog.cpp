/*
 * Merges chosen groups of settings from an export file into the running settings. Each group has a
 * drop-down whose parts all lead to the same menu: a click finds the group in dropDownGroups_,
 * showChoices puts the menu up, and onMenuCommand passes the picked item to choose, which keeps it
 * in choices_ and shows it in the box. Nothing reaches the settings until Okay hands the file's
 * tree and choices_ to importSettings. The group whose menu is up is held in menuGroup_, with
 * kSettingsGroupCount meaning none.
 */
#include "kestrane/dialogs/settings/ImportDialog.h"

#include <algorithm>
#include <utility>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/settings/RememberedSettingsFiles.h"
#include "kestrane/dialogs/settings/SettingsHelpPages.h"
#include "kestrane/dialogs/settings/SettingsTransfer.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

// No enumerator has the value zero, so the array needs a real start value. It also keeps groups
// whose drop-down the skin lacks, which show() skips, from being imported.
ImportDialog::ImportDialog() { choices_.fill(kDontImport); }

bool ImportDialog::show() {
  const bool shown = openPopup("ImportDialog", "Import Settings", false,
                               {{"Okay",
                                 [this] {
                                   if (doImport()) closeDialog();
                                 }},
                                {"Cancel", closeDialog},
                                {"Browse", [this] { browse(); }},
                                {"ImportHelp", [] { settingsHelpPages().showImportHelp(); }}},
                               "Cancel", "Okay");
  if (!shown) return false;
  popup_.makeModal();
  for (std::size_t g = 0; g < kSettingsGroupCount; ++g) {
    SkinElement* box = popup_.find(settingsGroups()[g].importDropDown);
    if (box == nullptr) continue;
    // A click may land on the box, its text or its arrow, so each part that exists is registered
    // for the same group.
    for (SkinElement* part : {box, box->findChild("Selection", false), box->findChild("DropDownArrow", false)}) {
      if (part == nullptr) continue;
      addElement(part);
      dropDownGroups_[part] = g;
    }
    choose(g, kDontImport);
  }
  field_.create(popup_, this, RememberedSettingsFiles::instance().importPath);
  popupWindows().focus(field_.window());
  return true;
}

void ImportDialog::choose(std::size_t group, ImportChoice choice) {
  // The choice is stored before the label is looked up, so it counts even when the skin has no
  // object to show it.
  choices_[group] = choice;
  SkinElement* box = popup_.form()->findChild(settingsGroups()[group].importDropDown, false);
  SkinElement* selection = box != nullptr ? box->findChild("Selection", false) : nullptr;
  if (selection == nullptr) return;
  selection->setText(importChoiceText(choice));
  selection->setStringMember(importChoiceText(choice));
}

void ImportDialog::showChoices(std::size_t group) {
  SkinForm* skin = skinForm();
  // While one menu is up, a further click must not replace the group its command belongs to.
  if (skin == nullptr || menuGroup_ != kSettingsGroupCount) return;
  skin::Menu menu;
  for (ImportChoice choice : settingsGroups()[group].choices)
    menu.add(choice, platform::toUtf8(importChoiceText(choice)), true, choice == choices_[group]);
  const EdgeRect box = popup_.rectOf(settingsGroups()[group].importDropDown);
  const skin::Point at = popupWindows().clientToScreen(popup_.window(), {box.left, box.bottom});
  // Set before the menu is shown, because onMenuCommand reads it to learn which group the picked
  // item is for.
  menuGroup_ = group;
  skin->trackPopupMenu(menu, at.x, at.y, this);
  // A menu that ends without a command (closed by the window side) leaves none open either.
  menuGroup_ = kSettingsGroupCount;
}

void ImportDialog::onMenuCommand(int itemId) {
  // Taking the group and clearing it in one step means a command is used once; another without a
  // menu finds none and is dropped. The id is then checked against what the group offers: for
  // macros 1, 2 and 5 pass, while 4 (clear and import all) changes nothing.
  const std::size_t group = std::exchange(menuGroup_, kSettingsGroupCount);
  if (group == kSettingsGroupCount) return;
  const std::vector<ImportChoice>& offered = settingsGroups()[group].choices;
  const auto chosen = std::find(offered.begin(), offered.end(), itemId);
  if (chosen != offered.end()) choose(group, *chosen);
}

bool ImportDialog::doImport() {
  std::string& path = RememberedSettingsFiles::instance().importPath;
  path = field_.path();
  std::unique_ptr<TeskDomNode> file = Settings::readFile(path, "r");
  if (file == nullptr) {
    showMessage("Import failed", "Failed to load export file!");
    return false;
  }
  const ImportResult result = importSettings(*file, choices_);
  if (!result.failures.empty())
    showMessage("Error", "These settings could not be imported:\n" + joined(result.failures));
  if (!result.missing.empty())
    showMessage("Import problem",
                "The following settings where selected to be imported but no settings were found in the specified "
                "file: \n" +
                    result.missing);
  // Missing or failed sections do not keep the dialog open: by now the other sections are merged
  // and applied, so the messages only report.
  return true;
}

void ImportDialog::browse() {
  platform::OpenFileRequest request;
  request.title = "Open Exported";
  request.filters = {{"XML (*.xml)", "*.xml"}};
  request.defaultExtension = "xml";
  field_.browse(request, "Kestrane.xml");
}

int ImportDialog::onClick(SkinElement* element) {
  const auto dropDown = dropDownGroups_.find(element);
  if (dropDown != dropDownGroups_.end()) {
    showChoices(dropDown->second);
    return 1;
  }
  return SkinnedDialog::onClick(element);
}

void ImportDialog::onPopupResized(skin::WindowId) { field_.layout(popup_); }

}  // namespace kestrane
