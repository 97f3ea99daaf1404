#pragma once
// What the quick-button strip needs of the server's dialogs, which sit above it: the quick bars
// (dialogs of location "quickBar") in the order they opened, any open dialog by id, and showing
// one. The dialogs layer installs its part while its manager lives; until then there are no quick
// bars. A quick bar is a DynamicDialog, which only the dialogs layer knows: here it is a pointer
// that is compared, and handed back, never used.
#include <memory>
#include <string>
#include <vector>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class DynamicDialog;

class QuickBarHooks {
 public:
  virtual ~QuickBarHooks() = default;
  // The open quick bars, in the order they opened.
  virtual std::vector<DynamicDialog*> quickBars() { return {}; }
  // The open dialog of that id, whatever its location; null when none.
  virtual DynamicDialog* findDialog(const std::string& /*id*/) { return nullptr; }
  virtual std::string dialogId(DynamicDialog& /*bar*/) { return {}; }
  // The dialog's title, its menu text.
  virtual std::string dialogLabel(DynamicDialog& /*bar*/) { return {}; }
  // Shows (without activating) or hides the dialog's windows.
  virtual void showWindows(DynamicDialog& /*bar*/, bool /*shown*/) {}
};

inline const Seam<QuickBarHooks>::Name kQuickBarHooksSeam{"QuickBarHooks",
                                                          "kestrane/dialogs/dynamic/DynamicDialogManager.cpp"};

inline QuickBarHooks& quickBarHooks() { return Seam<QuickBarHooks>::get(); }

using QuickBarHooksInstallation = Seam<QuickBarHooks>::Installation;

}  // namespace kestrane
