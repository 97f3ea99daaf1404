#pragma once
// The settings location dialog ("SettingsLocationDialog"): one row per group of settings with
// its size, where the player chooses whether the group is kept on the server or only on this
// computer; "Okay" moves the groups whose place changed. At most one is open; the main window is
// disabled meanwhile.
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class SettingsLocationDialog : public OneSkinnedDialog<SettingsLocationDialog> {
 private:
  friend class OneSkinnedDialog<SettingsLocationDialog>;
  SettingsLocationDialog() = default;
  bool show();
  void fillRows();
  void applyChoices();
};

// Opens the settings location dialog (from the options panel).
void openSettingsLocationDialog();

}  // namespace kestrane
