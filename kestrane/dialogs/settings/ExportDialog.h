#pragma once
// The export dialog ("ExportDialog"): the player checks the groups of settings to export and
// names a file; "Okay" writes them there. At most one is open; the main window is disabled
// meanwhile.
#include <string>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/settings/SettingsFileField.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ExportDialog : public SkinEventHandler, private PopupWindowEvents, public Singleton<ExportDialog> {
 public:
  // The open dialog, or a new one; null when it cannot be shown (no skin, no windows).
  static ExportDialog* instance();
  static void closeDialog();

  ~ExportDialog() override;

  // Writes the checked groups to the named file; false (the player told why) when there is no
  // name or the file cannot be written.
  bool exportSettings();

  int onClick(SkinElement* element) override;

  const SkinnedPopup& popup() const { return popup_; }
  const SettingsFileField& fileField() const { return field_; }

 private:
  friend class Singleton<ExportDialog>;
  ExportDialog() = default;
  bool show();
  void browse();

  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;

  SkinnedPopup popup_;
  SettingsFileField field_;
};

}  // namespace kestrane
