#include "kestrane/link/windows/Logging.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/LogFileNames.h"
#include "kestrane/platform/FolderBound.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr std::string_view kSetting = "logFile";
// What the save dialog adds to a name the player gives without one.
constexpr const char* kDefaultExtension = "txt";

// Never makes the store: a store made here would tell its users, this half-made one among them.
std::string settingValue() {
  const Settings* settings = Settings::existing();
  return settings != nullptr ? settings->getMisc(std::string(kSetting)) : std::string();
}

bool settingsArrived() {
  const Settings* settings = Settings::existing();
  return settings != nullptr && settings->serverSettingsReceived();
}

// Holds a flag for a scope.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Logging::Logging() : setting_(settingValue()), fileName_(pathOfSetting(setting_).value_or(std::string())) {}

// Writes are not buffered: closing here loses nothing and keeps no descriptor past the store.
Logging::~Logging() { close(); }

std::string Logging::logsFolder() { return platform::Services::instance().userFolders().dataFolder() + "logs/"; }

std::string Logging::defaultFileName() {
  return logsFolder() + safeLogFileName(ServerInterface::instance().characterName());
}

std::optional<std::string> Logging::pathOfSetting(const std::string& value) {
  if (value.empty()) return std::string();
  // The setting travels with the server's copy of the settings: it names a file in the logs
  // folder only, never a hidden one, and never one elsewhere (a shell's start-up file, a
  // desktop's autostart folder). The player can still choose such a file in the dialog.
  if (!platform::staysInsideFolder(value, true)) {
    debugMessage("log file refused, not a name in the logs folder: [" + value + "]", true);
    return std::nullopt;
  }
  return logsFolder() + value;
}

void Logging::storeSetting(const std::string& path) {
  const std::string folder = logsFolder();
  if (path.compare(0, folder.size(), folder) != 0) return;  // the player's own place: this run only
  const std::string value = path.substr(folder.size());
  if (!platform::staysInsideFolder(value, true) || !settingsArrived()) return;
  setting_ = value;
  if (Settings* settings = Settings::instance()) settings->setMisc(std::string(kSetting), value);
}

void Logging::settingsChanged(std::uint32_t /*flags*/) {
  std::string value = settingValue();
  if (value == setting_) return;  // unchanged, or the echo of what this run stored
  setting_ = value;
  std::optional<std::string> path = pathOfSetting(value);
  if (!path) return;
  if (isOpen() && *path != fileName_) close();
  fileName_ = std::move(*path);
}

bool Logging::startLog(bool ask) {
  if (busy_) return isOpen();
  Busy busy(busy_);
  return open(ask);
}

void Logging::stopLog() { close(); }

void Logging::write(std::string_view text) {
  if (busy_ || !isOpen()) return;
  Busy busy(busy_);
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(file_, at, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      // One report for a run of failures (a full disk fails every piece of text).
      if (!writeFailing_) {
        writeFailing_ = true;
        reportWindowsError("unable to write to log file");
      }
      return;
    }
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  writeFailing_ = false;
}

bool Logging::open(bool ask) {
  if (isOpen()) return true;
  if (ask) {
    if (!chooseFile()) return false;
  } else {
    if (failed_ || !settingsArrived()) return false;
    if (fileName_.empty()) {
      fileName_ = defaultFileName();
      storeSetting(fileName_);
    }
  }
  std::string path = fileName_;
  std::error_code ignored;
  if (path.compare(0, logsFolder().size(), logsFolder()) == 0)
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  for (int counter = 1; counter <= kNamesTried; ++counter) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file >= 0) {
      file_ = file;
      openPath_ = path;
      failed_ = false;
      writeFailing_ = false;
      return true;
    }
    // Only an existing file makes another name worth trying.
    if (errno != EEXIST) break;
    path = numberedLogFileName(fileName_, counter);
  }
  failed_ = true;
  reportWindowsError("unable to open the requested log file");
  return false;
}

bool Logging::chooseFile() {
  // The dialog opens in the logs folder unless the player chose another place this run.
  std::error_code ignored;
  std::filesystem::create_directories(logsFolder(), ignored);
  // The dialog suggests the name the log will have: an existing file is never written over, and
  // the log would go to a numbered name beside it without the player seeing that.
  const std::string current =
      freeLogFileName(fileName_.empty() ? defaultFileName() : fileName_, kNamesTried, [](const std::string& name) {
        // The dialog gives a name without an extension its default one when no file has the bare name.
        std::error_code ignored;
        const std::filesystem::path path(name);
        return std::filesystem::exists(path, ignored) ||
               (!path.has_extension() && std::filesystem::exists(name + "." + kDefaultExtension, ignored));
      });
  const std::size_t slash = current.find_last_of('/');
  platform::OpenFileRequest request;
  request.title = "Log File";
  request.folder = slash == std::string::npos ? std::string() : current.substr(0, slash);
  request.fileName = slash == std::string::npos ? current : current.substr(slash + 1);
  request.filters = {{"Text Files (*.txt)", "*.txt"}, {"Log Files (*.log)", "*.log"}, {"All Files (*.*)", "*"}};
  request.defaultExtension = kDefaultExtension;
  request.fileMustExist = false;
  request.saving = true;
  // An existing file is never written over: the log goes to a numbered name beside it.
  request.askBeforeReplacing = false;
  std::optional<std::string> chosen = platform::Services::instance().fileDialogs().openFile(request);
  if (!chosen || chosen->empty()) return false;
  fileName_ = *chosen;
  storeSetting(fileName_);
  return true;
}

void Logging::close() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  openPath_.clear();
}

}  // namespace kestrane
