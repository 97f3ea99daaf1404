#pragma once
// The import choice ("ImportScriptDialog", titled "Select Type"): settings exported by this client
// ("TidefallEscape", chosen at opening) open the settings import; "Vantry" imports script files.
// At most one is open.
#include <memory>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ImportScript : public SkinEventHandler, private PopupWindowEvents, public Singleton<ImportScript> {
 public:
  // The open dialog, or a new one; null when it cannot be shown.
  static ImportScript* open();
  static void closeDialog();

  ~ImportScript() override;

  // "Okay", "Cancel" and "close"; other objects are not handled.
  int onClick(SkinElement* element) override;

  const SkinnedPopup& popup() const { return popup_; }

 private:
  friend class Singleton<ImportScript>;
  ImportScript();
  bool show();
  void onPopupClose(skin::WindowId popup) override;

  SkinnedPopup popup_;
};

}  // namespace kestrane
