#include "kestrane/dialogs/settings/SettingsLocationDialog.h"

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/settings/SettingsGroups.h"

namespace kestrane {
namespace {

// The named object of a row; null when the row or the object is missing.
SkinElement* inRow(const SkinnedPopup& popup, const char* row, const char* name) {
  SkinElement* element = popup.form()->findChild(row, false);
  return element != nullptr ? element->findChild(name, false) : nullptr;
}

}  // namespace

void openSettingsLocationDialog() { SettingsLocationDialog::open(); }

bool SettingsLocationDialog::show() {
  const bool shown = openPopup("SettingsLocationDialog", "Settings Location", false,
                               {{"Okay",
                                 [this] {
                                   applyChoices();
                                   closeDialog();
                                 }},
                                {"Cancel", closeDialog}},
                               "Cancel", "Okay");
  if (!shown) return false;
  popup_.makeModal();
  fillRows();
  return true;
}

void SettingsLocationDialog::fillRows() {
  const Settings& settings = *Settings::instance();
  for (const SettingsGroup& group : settingsGroups()) {
    // Every row is reported when the skin lacks it; its objects are then looked up quietly.
    if (popup_.find(group.locationRow) == nullptr) continue;
    std::size_t size = 0;
    bool server = true;
    for (const char* name : group.locationSections) {
      const TeskDomNode* section = settings.findSection(name);
      if (section == nullptr) continue;
      size += section->getMarkup().size();
      server = settings.isServerStored(section);
    }
    if (SkinElement* radio = inRow(popup_, group.locationRow, "Server")) radio->setChecked(server);
    if (SkinElement* radio = inRow(popup_, group.locationRow, "Local")) radio->setChecked(!server);
    if (SkinElement* text = inRow(popup_, group.locationRow, "Size")) text->setText(groupSizeText(size));
  }
}

void SettingsLocationDialog::applyChoices() {
  Settings& settings = *Settings::instance();
  for (const SettingsGroup& group : settingsGroups()) {
    const SkinElement* server = inRow(popup_, group.locationRow, "Server");
    // Without the radio there is no choice to read: the group stays where it is.
    if (server == nullptr) continue;
    for (const char* name : group.locationSections) settings.setSectionStorage(name, server->isChecked());
  }
}

}  // namespace kestrane
