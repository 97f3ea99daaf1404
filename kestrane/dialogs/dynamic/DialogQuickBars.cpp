/*
 * Passes lookups of quick bars to the dialog manager, and questions about one bar straight to that
 * bar.
 */
#include "kestrane/dialogs/dynamic/DialogQuickBars.h"

#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"

namespace kestrane {

std::vector<DynamicDialog*> DialogQuickBars::quickBars() {
  // The manager may not exist yet: there are then no bars to list, and findDialog below likewise
  // gives null.
  DynamicDialogManager* manager = DynamicDialogManager::existing();
  return manager != nullptr ? manager->quickBars() : std::vector<DynamicDialog*>{};
}

DynamicDialog* DialogQuickBars::findDialog(const std::string& id) {
  DynamicDialogManager* manager = DynamicDialogManager::existing();
  return manager != nullptr ? manager->findDialog(id) : nullptr;
}

std::string DialogQuickBars::dialogId(DynamicDialog& bar) { return bar.getId(); }

std::string DialogQuickBars::dialogLabel(DynamicDialog& bar) { return bar.getLabel(); }

void DialogQuickBars::showWindows(DynamicDialog& bar, bool shown) { bar.showWindows(shown); }

}  // namespace kestrane
