#pragma once
// The open-file and save-file dialogs as wx's file dialog.
#include <functional>

#include <wx/window.h>

#include "kestrane/platform/FileDialogService.h"

namespace kestrane::platform {

class WxFileDialogs : public FileDialogService {
 public:
  // The owner is looked up at each dialog: the main window changes over the run.
  explicit WxFileDialogs(std::function<wxWindow*()> owner = {}) : owner_(std::move(owner)) {}
  std::optional<std::string> openFile(const OpenFileRequest& request) override;
  std::vector<std::string> openFiles(const OpenFileRequest& request) override;

 private:
  std::function<wxWindow*()> owner_;
};

}  // namespace kestrane::platform
