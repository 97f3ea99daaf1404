#pragma once
// The quick-button strip's view of the server's dialogs: the manager's quick bars, its dialogs by
// id, and showing them. The manager installs it for as long as it lives.
#include "kestrane/automation/quickbar/QuickBarHooks.h"

namespace kestrane {

class DialogQuickBars : public QuickBarHooks {
 public:
  std::vector<DynamicDialog*> quickBars() override;
  DynamicDialog* findDialog(const std::string& id) override;
  std::string dialogId(DynamicDialog& bar) override;
  std::string dialogLabel(DynamicDialog& bar) override;
  void showWindows(DynamicDialog& bar, bool shown) override;
};

}  // namespace kestrane
