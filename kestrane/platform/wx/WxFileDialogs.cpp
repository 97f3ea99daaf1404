/*
 * Shows the wx file chooser for a request and returns what was picked as UTF-8 paths. Both methods
 * turn the request into style bits, ask for the owner window, set up the keyboard's return and
 * only then run the chooser. Cancelling gives no value from one and an empty list from the other.
 * Title and filter labels are client bytes and go through toWx; folder, file name and patterns are
 * read as UTF-8.
 */
#include "kestrane/platform/wx/WxFileDialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "kestrane/platform/UserFolders.h"
#include "kestrane/platform/wx/ChooserModal.h"
#include "kestrane/platform/wx/KeyboardReturn.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {

namespace {

// Joins label and pattern pairs with bars, as wx expects: "Text" with "*.txt" and "All" with "*"
// give "Text|*.txt|All|*". No filters give an empty string.
wxString wildcardOf(const OpenFileRequest& request) {
  wxString wildcard;
  for (const auto& filter : request.filters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += toWx(filter.label) + "|" + wxString::FromUTF8(filter.pattern);
  }
  return wildcard;
}

// Where the dialog starts: the folder asked for, else the player's home (never the folder the
// program happened to be started in).
wxString startFolder(const OpenFileRequest& request) {
  return wxString::FromUTF8(request.folder.empty() ? homeFolder() : request.folder);
}

}  // namespace

std::optional<std::string> WxFileDialogs::openFile(const OpenFileRequest& request) {
  const wxString wildcard = wildcardOf(request);
  long style = request.saving ? wxFD_SAVE : wxFD_OPEN;
  // The prompt belongs to save dialogs and the must-exist check to open dialogs, so each flag is
  // tied to its own mode.
  if (request.saving && request.askBeforeReplacing) style |= wxFD_OVERWRITE_PROMPT;
  if (request.fileMustExist && !request.saving) style |= wxFD_FILE_MUST_EXIST;
  wxWindow* owner = owner_ ? owner_() : nullptr;
  // The dialog that asked for a file has the keyboard again once the chooser has gone.
  const KeyboardReturn keyboard(owner);
  // Declared after keyboard, so it is destroyed first and the keyboard's return comes when the
  // dialog is gone.
  wxFileDialog dialog(owner, toWx(request.title), startFolder(request), wxString::FromUTF8(request.fileName), wildcard,
                      style);
  if (showChooser(dialog) != wxID_OK) return std::nullopt;
  wxFileName chosen(dialog.GetPath());
  // A picked file that exists without an extension keeps its name; adding one would point to
  // another file.
  if (!chosen.HasExt() && !request.defaultExtension.empty() && !chosen.FileExists())
    chosen.SetExt(wxString::FromUTF8(request.defaultExtension));
  return std::string(chosen.GetFullPath().utf8_str());
}

std::vector<std::string> WxFileDialogs::openFiles(const OpenFileRequest& request) {
  long style = wxFD_OPEN | wxFD_MULTIPLE;
  if (request.fileMustExist) style |= wxFD_FILE_MUST_EXIST;
  wxWindow* owner = owner_ ? owner_() : nullptr;
  const KeyboardReturn keyboard(owner);
  wxFileDialog dialog(owner, toWx(request.title), startFolder(request), wxString::FromUTF8(request.fileName),
                      wildcardOf(request), style);
  std::vector<std::string> chosen;
  if (showChooser(dialog) != wxID_OK) return chosen;
  wxArrayString paths;
  dialog.GetPaths(paths);
  for (const wxString& path : paths) chosen.emplace_back(path.utf8_str());
  return chosen;
}

}  // namespace kestrane::platform
