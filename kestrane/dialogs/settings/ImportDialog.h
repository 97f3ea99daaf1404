#pragma once
// The import dialog ("ImportDialog"): the player names an export file and chooses, group by
// group, what to do with its settings (a drop-down menu each, "don't import" at first); "Okay"
// merges them into the settings. At most one is open; the main window is disabled meanwhile.
#include <array>
#include <map>
#include <string>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/dialogs/settings/SettingsFileField.h"
#include "kestrane/dialogs/settings/SettingsGroups.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class ImportDialog : public OneSkinnedDialog<ImportDialog>, public MenuCallbackInterface {
 public:
  // Imports the named file by the chosen choices; false (the player told why, the dialog stays)
  // when the file cannot be read.
  bool doImport();

  int onClick(SkinElement* element) override;
  // The item chosen in the open drop-down's menu; anything it did not offer is ignored.
  void onMenuCommand(int itemId) override;

  ImportChoice choice(std::size_t group) const { return choices_[group]; }
  const SettingsFileField& fileField() const { return field_; }

 private:
  friend class OneSkinnedDialog<ImportDialog>;
  ImportDialog();
  bool show();
  void browse();
  void showChoices(std::size_t group);
  void choose(std::size_t group, ImportChoice choice);

  void onPopupResized(skin::WindowId popup) override;

  SettingsFileField field_;
  std::array<ImportChoice, kSettingsGroupCount> choices_;
  // The group each drop-down object (the box, its arrow, its selection) opens.
  std::map<const SkinElement*, std::size_t> dropDownGroups_;
  // The group whose menu is up, or none.
  std::size_t menuGroup_ = kSettingsGroupCount;
};

}  // namespace kestrane
