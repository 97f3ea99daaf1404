#include "kestrane/dialogs/settings/SettingsFileField.h"

#include <filesystem>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/platform/UserFolders.h"

namespace kestrane {
namespace {

constexpr const char* kFieldObject = "InnerEditBox";

}  // namespace

void SettingsFileField::create(const SkinnedPopup& popup, PopupWindowEvents* events, const std::string& path) {
  window_ = popupWindows().createField(popup.window(), popup.lineRectIn(kFieldObject), events);
  popup.lookFrom(kFieldObject, window_);
  // The field draws the text; the object under it only frames it.
  popup.setText(kFieldObject, "");
  setPath(path);
}

void SettingsFileField::layout(const SkinnedPopup& popup) const {
  if (window_ != 0) popupWindows().place(window_, popup.lineRectIn(kFieldObject));
}

// The field holds the client's text; paths are kept as the file system names them.
std::string SettingsFileField::path() const { return platform::toUtf8(popupWindows().text(window_)); }

void SettingsFileField::setPath(const std::string& path) const {
  if (window_ != 0) popupWindows().setText(window_, platform::fromUtf8(path));
}

bool SettingsFileField::browse(platform::OpenFileRequest request, const std::string& defaultName) const {
  const std::filesystem::path current(path());
  // A bare name would start the dialog in the working folder, wherever the program was started.
  request.folder = current.parent_path().is_absolute() ? current.parent_path().string() : platform::homeFolder();
  request.fileName = current.has_filename() ? current.filename().string() : defaultName;
  const std::optional<std::string> chosen = platform::Services::instance().fileDialogs().openFile(request);
  if (!chosen) return false;
  setPath(*chosen);
  return true;
}

}  // namespace kestrane
