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
namespace {

const char* const kExportButtons[] = {"Okay", "Cancel", "Browse", "ExportHelp", "close"};

}  // namespace

ExportDialog* ExportDialog::instance() {
  if (ExportDialog* open = existing()) return open;
  std::unique_ptr<ExportDialog> made(new ExportDialog());
  if (!made->show()) return nullptr;
  exchange(std::move(made));
  return existing();
}

void ExportDialog::closeDialog() { destroyInstance(); }

bool ExportDialog::show() {
  if (!popup_.open("ExportDialog", "Export Settings", false, this)) return false;
  popup_.makeModal();
  for (const char* name : kExportButtons) popup_.watch(*this, name);
  popup_.setKeyButtons(*this, "Cancel", "Okay");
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

ExportDialog::~ExportDialog() {
  removeAllElements();
  popup_.closeToMainWindow();
}

bool ExportDialog::exportSettings() {
  std::string& path = RememberedSettingsFiles::instance().exportPath;
  path = field_.path();
  std::array<bool, kSettingsGroupCount> chosen{};
  for (std::size_t g = 0; g < kSettingsGroupCount; ++g) {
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
  request.fileMustExist = false;
  request.saving = true;
  field_.browse(request, "Kestrane.xml");
}

int ExportDialog::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (name == "Okay") {
    if (exportSettings()) closeDialog();  // deletes this dialog
  } else if (name == "Cancel" || name == "close") {
    closeDialog();  // deletes this dialog
  } else if (name == "Browse") {
    browse();
  } else if (name == "ExportHelp") {
    settingsHelpPages().showExportHelp();
  }
  // The check boxes have flipped already: their state is read at export.
  return 1;
}

void ExportDialog::onPopupClose(skin::WindowId) { closeDialog(); }

void ExportDialog::onPopupResized(skin::WindowId) { field_.layout(popup_); }

}  // namespace kestrane
