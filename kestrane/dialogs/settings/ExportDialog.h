#pragma once
// The export dialog ("ExportDialog"): the player checks the groups of settings to export and
// names a file; "Okay" writes them there. At most one is open; the main window is disabled
// meanwhile.
#include <string>

#include "kestrane/dialogs/settings/SettingsFileField.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class ExportDialog : public OneSkinnedDialog<ExportDialog> {
 public:
  // Writes the checked groups to the named file; false (the player told why) when there is no
  // name or the file cannot be written.
  bool exportSettings();

  int onClick(SkinElement* element) override;

  const SettingsFileField& fileField() const { return field_; }

 private:
  friend class OneSkinnedDialog<ExportDialog>;
  ExportDialog() = default;
  bool show();
  void browse();

  void onPopupResized(skin::WindowId popup) override;

  SettingsFileField field_;
};

}  // namespace kestrane
