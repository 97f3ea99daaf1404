#pragma once
// The open-file and save-file dialogs. Texts (title, filter labels) are Windows-1252 bytes; folders and paths
// are in the file system's own encoding, as the client keeps paths.
#include <optional>
#include <string>
#include <vector>

namespace kestrane::platform {

struct FileFilter {
  std::string label;    // "Skin (*.skn)"
  std::string pattern;  // "*.skn"
};

struct OpenFileRequest {
  std::string title;
  std::string folder;    // where the dialog starts
  std::string fileName;  // what its file name field starts with
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // added to a typed name without one
  bool fileMustExist = true;
  // A save dialog, which asks before it lets an existing file be chosen.
  bool saving = false;
  // A save dialog of a caller that never writes over a file (it writes beside it) does not ask.
  bool askBeforeReplacing = true;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // Shows the dialog and waits: the chosen path, or none when the user cancelled.
  virtual std::optional<std::string> openFile(const OpenFileRequest& request) = 0;
  // The same dialog letting several files be chosen: their paths in the order given, none when
  // the user cancelled.
  virtual std::vector<std::string> openFiles(const OpenFileRequest& request) {
    std::optional<std::string> one = openFile(request);
    return one ? std::vector<std::string>{*one} : std::vector<std::string>{};
  }
};

// Without a display nothing can be chosen: every dialog is cancelled.
class NoFileDialogs : public FileDialogService {
 public:
  std::optional<std::string> openFile(const OpenFileRequest&) override { return std::nullopt; }
};

}  // namespace kestrane::platform
