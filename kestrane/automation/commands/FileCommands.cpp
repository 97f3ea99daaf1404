/*
 * Carries out the macro commands that capture a game script to disk, send a text file to the game,
 * restart the client and change the skin. Each command is one file-level object, and its execute
 * method is the entry point; only the skin command uses the argument. Capture and upload first ask
 * for a path through the file dialog and stop there when it is cancelled. Both then remember the
 * choice in the misc settings, capture the folder alone and upload the whole path.
 */
#include "kestrane/automation/commands/FileCommands.h"

#include <cstdio>
#include <memory>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/core/ui/RestartClient.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

CaptureMacro captureMacro;
UploadMacro uploadMacro;
RestartMacro restartMacro;
ChooseSkinMacro chooseSkinMacro;

constexpr const char* kScriptFile = "Capture.bvl";

// The folder of a path with its trailing separator, and the file name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  // "scripts/a.bvl" gives "scripts/" and "a.bvl"; a path without a slash gives an empty folder and
  // the whole path as the name.
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

void stripLineEnd(std::string& piece) {
  while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.pop_back();
}

}  // namespace

void CaptureMacro::execute(std::string) {
  // This comes before the dialog, so it takes effect even when the player then cancels.
  abortScriptCapture();
  platform::OpenFileRequest request;
  request.title = "Script Capture";
  request.fileName = kScriptFile;
  request.folder = Settings::instance()->getMisc("download");
  request.defaultExtension = "bvl";
  request.filters = {{"BVL Script Files (*.bvl)", "*.bvl"}, {"Text Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*"}};
  request.fileMustExist = false;
  request.saving = true;
  const std::optional<std::string> path = platform::Services::instance().fileDialogs().openFile(request);
  if (!path) return;
  streamOutput().appendTextToWindow("*** Capturing script - Esc to cancel", "smain", true);
  ServerInterface::instance().sendCommand("p", true, true);
  // The request has gone: a file that cannot be made is said, or the player would wait for it.
  if (!StreamRegistry::instance().startScriptCapture(*path)) reportWindowsError("creating capture file " + *path);
  // Stored even when the capture could not start, so the next dialog still opens in the folder
  // just chosen.
  Settings::instance()->setMisc("download", splitPath(*path).first);
}

void UploadMacro::execute(std::string) {
  // The setting holds the full path of the last upload. The default has no slash, so at first the
  // folder is empty and the name is "Capture.bvl".
  const auto [folder, file] = splitPath(Settings::instance()->getMisc("upload", kScriptFile));
  platform::OpenFileRequest request;
  request.title = "ASCII Upload";
  request.fileName = file;
  request.folder = folder;
  request.defaultExtension = "bvl";
  request.filters = {{"ASCII Files (*.bvl,*.txt)", "*.bvl;*.txt"},
                     {"BVL Script Files (*.bvl)", "*.bvl"},
                     {"Text Files (*.txt)", "*.txt"},
                     {"All Files (*.*)", "*"}};
  const std::optional<std::string> path = platform::Services::instance().fileDialogs().openFile(request);
  if (!path) return;
  if (sendFile(*path)) {
    streamOutput().appendTextToWindow("", "smain", true);
    streamOutput().appendTextToWindow("[Upload completed.]", "smain", true);
  } else {
    reportWindowsError("opening upload file");
  }
  Settings::instance()->setMisc("upload", *path);
}

bool UploadMacro::sendFile(const std::string& path) {
  // Binary mode leaves CR and LF bytes as they are, and stripLineEnd takes them off. The pointer
  // closes the file on every return after a successful open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  std::string piece;
  bool cut = false;  // the piece before ended at the length limit, not at a line end
  // A line of 5000 characters goes as 4095 and 905. A line of exactly 4095 goes at the limit, and
  // the lone line end left over is then dropped, while an ordinary blank line is still sent as an
  // empty command.
  auto send = [&piece, &cut](bool atLimit) {
    const bool onlyLineEnd = piece.find_first_not_of("\r\n") == std::string::npos;
    stripLineEnd(piece);
    // The line end of a line cut at the limit is no blank line of its own.
    if (!(cut && onlyLineEnd)) ServerInterface::instance().sendUserCommand(piece, false, false);
    cut = atLimit;
    piece.clear();
  };
  // The character is held as an int, so that a byte of 255 is not mistaken for EOF.
  for (int c = std::getc(file.get()); c != EOF; c = std::getc(file.get())) {
    piece.push_back(static_cast<char>(c));
    if (c == '\n')
      send(false);
    else if (piece.size() == kPieceLength)
      send(true);
  }
  // The last line may lack a line end. After a final line end the piece is empty and nothing more
  // is sent.
  if (!piece.empty()) send(false);
  return true;
}

void RestartMacro::execute(std::string) { restartClient(); }

void ChooseSkinMacro::execute(std::string argument) {
  if (argument.empty())
    chooseSkinDialog();
  else
    writeSkinChoice(argument, true);
}

}  // namespace kestrane
