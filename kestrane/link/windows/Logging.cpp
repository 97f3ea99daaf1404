#include "kestrane/link/windows/Logging.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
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
#include "kestrane/platform/TextCodec.h"

namespace kestrane {
namespace {

constexpr std::string_view kSetting = "logFile";
// What the save dialog adds to a name the player gives without one.
constexpr const char* kDefaultExtension = "txt";
// The question asked when the player picks a file that is there already.
constexpr std::string_view kExistingTitle = "Existing Log File";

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
    const std::optional<Existing> existing = chooseFile();
    if (!existing) return false;
    if (*existing != Existing::Beside) return openChosen(*existing);
  } else {
    if (failed_ || !settingsArrived()) return false;
    if (fileName_.empty()) {
      fileName_ = defaultFileName();
      storeSetting(fileName_);
    }
  }
  return openBeside();
}

bool Logging::openBeside() {
  std::string path = fileName_;
  std::error_code ignored;
  if (path.compare(0, logsFolder().size(), logsFolder()) == 0)
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  for (int counter = 1; counter <= kNamesTried; ++counter) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file >= 0) {
      opened(file, path);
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

bool Logging::openChosen(Existing existing) {
  // Not blocking: a pipe or a device under the name is refused below, not waited on.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (existing == Existing::Add ? O_APPEND : O_TRUNC);
  const int file = ::open(fileName_.c_str(), flags, 0644);
  struct stat status {};
  if (file >= 0 && ::fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
    opened(file, fileName_);
    return true;
  }
  if (file >= 0) {
    ::close(file);
    errno = EINVAL;
  }
  failed_ = true;
  reportWindowsError("unable to open the requested log file");
  return false;
}

void Logging::opened(int file, std::string path) {
  file_ = file;
  openPath_ = std::move(path);
  failed_ = false;
  writeFailing_ = false;
}

std::optional<Logging::Existing> Logging::chooseFile() {
  // The dialog opens in the logs folder unless the player chose another place this run.
  std::error_code ignored;
  std::filesystem::create_directories(logsFolder(), ignored);
  // The dialog suggests a name no file has, beside the ones there: the log of another run is not
  // added to unless the player picks it.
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
  // The desktop's dialog could only offer to replace a file there: the log asks its own question,
  // which offers to add to it too.
  request.askBeforeReplacing = false;
  std::optional<std::string> chosen = platform::Services::instance().fileDialogs().openFile(request);
  if (!chosen || chosen->empty()) return std::nullopt;
  Existing existing = Existing::Beside;
  std::error_code error;
  if (std::filesystem::exists(*chosen, error)) {
    const std::string name = platform::fromUtf8(std::filesystem::path(*chosen).filename().string());
    switch (askTwoWaysOrCancel(
        kExistingTitle,
        "\"" + name + "\" is there already.\r\n\r\nAdd the log to the end of it, or replace what it holds?",
        "&Add to It", "&Replace It")) {
      case platform::BoxAnswer::Yes:
        existing = Existing::Add;
        break;
      case platform::BoxAnswer::No:
        existing = Existing::Replace;
        break;
      default:
        return std::nullopt;
    }
  }
  fileName_ = *chosen;
  storeSetting(fileName_);
  return existing;
}

void Logging::close() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  openPath_.clear();
}

}  // namespace kestrane
