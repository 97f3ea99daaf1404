#include "kestrane/platform/wx/WxFileDialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {

std::optional<std::string> WxFileDialogs::openFile(const OpenFileRequest& request) {
  wxString wildcard;
  for (const auto& filter : request.filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += toWx(filter.label) + "|" + wxString::FromUTF8(filter.pattern);
  }
  long style = request.saving ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
  if (request.fileMustExist && !request.saving) style |= wxFD_FILE_MUST_EXIST;
  wxFileDialog dialog(owner_ ? owner_() : nullptr, toWx(request.title), wxString::FromUTF8(request.folder),
                      wxString::FromUTF8(request.fileName), wildcard, style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  wxFileName chosen(dialog.GetPath());
  if (!chosen.HasExt() && !request.defaultExtension.empty() && !chosen.FileExists())
    chosen.SetExt(wxString::FromUTF8(request.defaultExtension));
  return std::string(chosen.GetFullPath().utf8_str());
}

}  // namespace kestrane::platform
