#include "kestrane/link/windows/Logging.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/LogFileNames.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr std::string_view kSetting = "logFile";

// Never makes the store: a store made here would tell its users, this half-made one among them.
std::string settingValue() {
  const Settings* settings = Settings::existing();
  return settings != nullptr ? settings->getMisc(std::string(kSetting)) : std::string();
}

std::string acceptedFileName(std::string name) {
  // The setting travels with the server's copy of the settings: a name that reaches into hidden
  // files or folders (a shell's start-up file, a desktop's autostart folder) is not taken from
  // it. The user can still choose such a file for the run.
  for (const auto& part : std::filesystem::path(name)) {
    const std::string text = part.string();
    if (!text.empty() && text[0] == '.') return {};
  }
  return name;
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

Logging::Logging() : fileName_(acceptedFileName(settingValue())) {}

// Writes are not buffered: closing here loses nothing and keeps no descriptor past the store.
Logging::~Logging() { close(); }

std::string Logging::defaultFileName() {
  const std::string folder = platform::Services::instance().userFolders().dataFolder() + "logs/";
  return folder + safeLogFileName(ServerInterface::instance().characterName());
}

void Logging::settingsChanged(std::uint32_t /*flags*/) {
  std::string name = settingValue();
  if (name == fileName_) return;  // the name this run uses, chosen by the user or not
  name = acceptedFileName(std::move(name));
  if (isOpen() && name != fileName_) close();
  fileName_ = std::move(name);
}

bool Logging::startLog(bool ask) {
  if (busy_) return isOpen();
  Busy busy(busy_);
  return open(ask);
}

void Logging::stopLog() { close(); }

void Logging::write(std::string_view text) {
  if (busy_) return;
  Busy busy(busy_);
  if (!isOpen() && (failed_ || !open(false))) return;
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
  if (!ask && failed_) return false;
  if (!settingsArrived()) return false;
  if (ask) {
    if (!chooseFile()) return false;
  } else if (fileName_.empty()) {
    fileName_ = defaultFileName();
    if (Settings* settings = Settings::instance()) settings->setMisc(std::string(kSetting), fileName_);
  }
  std::string path = fileName_;
  if (path == defaultFileName()) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  }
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
  const std::string current = fileName_.empty() ? defaultFileName() : fileName_;
  const std::size_t slash = current.find_last_of('/');
  platform::OpenFileRequest request;
  request.title = "Log File";
  request.folder = slash == std::string::npos ? std::string() : current.substr(0, slash);
  request.fileName = slash == std::string::npos ? current : current.substr(slash + 1);
  request.filters = {{"Text Files (*.txt)", "*.txt"}, {"Log Files (*.log)", "*.log"}, {"All Files (*.*)", "*"}};
  request.defaultExtension = "txt";
  request.fileMustExist = false;
  std::optional<std::string> chosen = platform::Services::instance().fileDialogs().openFile(request);
  if (!chosen || chosen->empty()) return false;
  fileName_ = *chosen;
  if (Settings* settings = Settings::instance()) settings->setMisc(std::string(kSetting), fileName_);
  return true;
}

void Logging::close() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  openPath_.clear();
}

}  // namespace kestrane
