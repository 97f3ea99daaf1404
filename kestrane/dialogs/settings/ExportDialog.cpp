/*
 * Lets the player write chosen groups of settings to a named file. Opening the dialog checks the
 * box of each group the skin shows and fills the field with the last used path. Okay reads boxes
 * and field afresh, has exportText build the text and writes it in one step; the dialog closes
 * only on success, so a failure leaves the choices in place for another try.
 */
#include "kestrane/dialogs/settings/ExportDialog.h"

#include <array>
#include <cstring>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/settings/RememberedSettingsFiles.h"
#include "kestrane/dialogs/settings/SettingsGroups.h"
#include "kestrane/dialogs/settings/SettingsHelpPages.h"
#include "kestrane/dialogs/settings/SettingsTransfer.h"
#include "kestrane/platform/AtomicFile.h"

namespace kestrane {
namespace {}  // namespace

bool ExportDialog::show() {
  const bool shown = openPopup("ExportDialog", "Export Settings", false,
                               {{"Okay",
                                 [this] {
                                   if (exportSettings()) closeDialog();
                                 }},
                                {"Cancel", closeDialog},
                                {"Browse", [this] { browse(); }},
                                {"ExportHelp", [] { settingsHelpPages().showExportHelp(); }}},
                               "Cancel", "Okay");
  if (!shown) return false;
  popup_.makeModal();
  for (const SettingsGroup& group : settingsGroups()) {
    if (SkinElement* check = popup_.find(group.exportCheck)) {
      addElement(check);
      check->setChecked(true);
    }
  }
  field_.create(popup_, this, RememberedSettingsFiles::instance().exportPath);
  popupWindows().focus(field_.window());
  return true;
}

bool ExportDialog::exportSettings() {
  std::string& path = RememberedSettingsFiles::instance().exportPath;
  // The reference writes through to the remembered path, so a name is kept for the next opening
  // even when the export then fails.
  path = field_.path();
  std::array<bool, kSettingsGroupCount> chosen{};
  for (std::size_t g = 0; g < kSettingsGroupCount; ++g) {
    // Boxes are matched to groups by position, the order exportText expects. A group whose box the
    // skin lacks counts as unchecked and is left out.
    const SkinElement* check = popup_.form()->findChild(settingsGroups()[g].exportCheck, false);
    chosen[g] = check != nullptr && check->isChecked();
  }
  const std::string text = exportText(chosen);
  if (path.empty()) {
    showMessage("No export file specifed", "Please specify a file to export your settings to.");
    return false;
  }
  const platform::AtomicWriteResult written = platform::writeFileAtomically(path, text);
  if (!written.ok()) {
    showMessage("Error", "Could not export the settings to [" + path + "]: " + std::strerror(written.error) + ".");
    return false;
  }
  return true;
}

void ExportDialog::browse() {
  platform::OpenFileRequest request;
  request.title = "Save Export File As";
  request.filters = {{"XML (*.xml)", "*.xml"}};
  request.defaultExtension = "xml";
  // An export may create its file, so a name that does not exist yet has to be accepted here.
  request.fileMustExist = false;
  request.saving = true;
  field_.browse(request, "Kestrane.xml");
}

int ExportDialog::onClick(SkinElement* element) {
  SkinnedDialog::onClick(element);
  // The check boxes have flipped already: their state is read at export.
  return 1;
}

void ExportDialog::onPopupResized(skin::WindowId) { field_.layout(popup_); }

}  // namespace kestrane
