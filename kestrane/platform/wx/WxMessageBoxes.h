#pragma once
// Message boxes as wx modal dialogs, kept above every other window of the client.
#include <wx/window.h>

#include <vector>

#include "kestrane/platform/MessageBoxService.h"

namespace kestrane::platform {

class WxMessageBoxes : public MessageBoxService {
 public:
  // The owner is looked up at each box: the main window changes over the run.
  explicit WxMessageBoxes(std::function<wxWindow*()> owner = {}) : owner_(std::move(owner)) {}

 protected:
  BoxAnswer present(const BoxRequest& request) override;
  void dismissOpen() override;

 private:
  std::function<wxWindow*()> owner_;
  // The boxes on screen, innermost last.
  std::vector<wxWindow*> open_;
};

}  // namespace kestrane::platform
