#pragma once
// The file name field of the export and import dialogs: a single-line field laid over the form's
// "InnerEditBox" in its font and colours, holding a path, and the file dialog of "Browse" that
// starts where that path points.
#include <string>

#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/platform/FileDialogService.h"

namespace kestrane {

class SkinnedPopup;

class SettingsFileField {
 public:
  void create(const SkinnedPopup& popup, PopupWindowEvents* events, const std::string& path);
  void layout(const SkinnedPopup& popup) const;

  // The path typed or chosen (in the file system's encoding).
  std::string path() const;
  void setPath(const std::string& path) const;
  // Shows the file dialog in the folder of the current path, with its file name (or the default
  // name when there is none); the chosen path replaces the field's. False when cancelled.
  bool browse(platform::OpenFileRequest request, const std::string& defaultName) const;

  skin::WindowId window() const { return window_; }

 private:
  skin::WindowId window_ = 0;
};

}  // namespace kestrane
