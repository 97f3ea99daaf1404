#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kestrane/core/MessageBoxes.h"
#include "kestrane/core/Settings.h"
#include "kestrane/core/SettingsFolders.h"
#include "kestrane/core/SettingsHooks.h"
#include "kestrane/core/TeskDomNode.h"
#include "kestrane/link/ServerInterface.h"

namespace kestrane {
namespace {

// Far beyond any real settings file; keeps a stray huge file from exhausting memory.
constexpr std::size_t kMaxSettingsFileSize = std::size_t{64} << 20;

std::string systemError(int error) { return "[" + std::string(std::strerror(error)) + "]"; }

// Writes everything; on failure errno tells why.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string Settings::filePath() const {
  if (settingsFolder().empty() || !isSafeSettingsName(playerId_)) return {};
  return settingsFolder() + playerId_ + ".xml";
}

std::unique_ptr<TeskDomNode> Settings::readFile(const std::string& path, const char* /*mode*/) {
  if (path.empty()) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) showMessage("Error", "Trouble reading settings file " + systemError(errno));
    return nullptr;
  }
  std::string text;
  char block[1024];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() + static_cast<std::size_t>(n) > kMaxSettingsFileSize) {
      const int error = n < 0 ? errno : EFBIG;
      ::close(fd);
      showMessage("Error", "Trouble reading settings file " + systemError(error));
      return nullptr;
    }
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);

  auto scratch = TeskDomNode::createElement("root");
  const std::string error = scratch->parse(text);
  if (!error.empty()) {
    showMessage("Error", "error in settings: " + error);
    return nullptr;
  }
  TeskDomNode* settings = scratch->findChild("settings");
  if (settings == nullptr) {
    showMessage("Error", "settings file corrupt");
    return nullptr;
  }
  auto tree = TeskDomNode::detach(settings);
  repairTags(tree.get());
  return tree;
}

void Settings::saveLocal() {
  if (!serverSettingsReceived_) return;
  const std::string path = filePath();
  if (path.empty()) return;
  // Written beside the old file and renamed over it, so that a failed or interrupted write never
  // leaves a truncated settings file behind.
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    showMessage("Error", "Problem saving local settings file on open " + systemError(errno));
    return;
  }
  if (!writeAll(fd, root_->getMarkup()) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    showMessage("Error", "Problem saving local settings file on write " + systemError(error));
    return;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    showMessage("Error", "Problem saving local settings file on close " + systemError(error));
    return;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    showMessage("Error", "Problem saving local settings file on rename " + systemError(error));
  }
}

void Settings::setInstance(const std::string& name) {
  // The name becomes a folder: one that could lead out of the settings folders is refused, and
  // the folder in use stays.
  if (!name.empty() && !isSafeSettingsName(name)) {
    ServerInterface::instance().reportError("refused settings instance [" + printableName(name) + "]");
    return;
  }
  namespace fs = std::filesystem;
  const std::string perServer = ServerInterface::instance().perServerPrefix();
  std::string folder = perServer;
  std::error_code ec;
  if (!name.empty()) {
    folder = userSettingsDirectory() + name;
    if (!perServer.empty()) fs::rename(perServer, folder, ec);  // failing means nothing to carry over
  }
  if (folder.empty()) {
    setSettingsFolder(name, {});
    return;
  }
  fs::create_directories(folder, ec);
  setSettingsFolder(name, folder + "/");
  if (const auto& load = settingsHooks().loadCommandList) load(settingsFolder() + "cmdlist1.xml");
}

}  // namespace kestrane
