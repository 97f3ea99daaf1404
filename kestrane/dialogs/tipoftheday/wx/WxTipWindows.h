#pragma once
// The tip of the day's dialog on wx: a modeless dialog owned by the main window with the page in a
// BrowserControl (or a note that it opened in the browser), the check box and the two buttons
// along the bottom.
#include "kestrane/dialogs/tipoftheday/TipWindows.h"

class wxDialog;

namespace kestrane {

class WxTipWindows : public TipWindows {
 public:
  ~WxTipWindows() override;
  skin::WindowId openDialog(int width, int height, TipDialogEvents* events) override;
  void showPage(const std::string& url) override;
  void closeDialog() override;

 private:
  wxDialog* dialog_ = nullptr;
};

}  // namespace kestrane
