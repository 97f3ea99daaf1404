#pragma once
// The settings location dialog ("SettingsLocationDialog"): one row per group of settings with
// its size, where the player chooses whether the group is kept on the server or only on this
// computer; "Okay" moves the groups whose place changed. At most one is open; the main window is
// disabled meanwhile.
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class SettingsLocationDialog : public SkinEventHandler,
                               private PopupWindowEvents,
                               public Singleton<SettingsLocationDialog> {
 public:
  // The open dialog, or a new one; null when it cannot be shown (no skin, no windows).
  static SettingsLocationDialog* open();
  static void closeDialog();

  ~SettingsLocationDialog() override;

  int onClick(SkinElement* element) override;

  const SkinnedPopup& popup() const { return popup_; }

 private:
  friend class Singleton<SettingsLocationDialog>;
  SettingsLocationDialog() = default;
  bool show();
  void fillRows();
  void applyChoices();

  void onPopupClose(skin::WindowId popup) override;

  SkinnedPopup popup_;
};

// Opens the settings location dialog (from the options panel).
void openSettingsLocationDialog();

}  // namespace kestrane
