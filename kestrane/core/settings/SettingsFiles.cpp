#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/AtomicFile.h"

namespace kestrane {
namespace {

// Far beyond any real settings file; keeps a stray huge file from exhausting memory.
constexpr std::size_t kMaxSettingsFileSize = std::size_t{64} << 20;

std::string systemError(int error) { return "[" + std::string(std::strerror(error)) + "]"; }

std::string withLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') out += text[i];
  }
  return out;
}

// How the report of a failed save names the step that failed.
const char* saveStep(platform::AtomicWriteResult::Step step) {
  using Step = platform::AtomicWriteResult::Step;
  switch (step) {
    case Step::Open:
      return "open";
    case Step::Write:
      return "write";
    case Step::Close:
      return "close";
    case Step::Rename:
    case Step::None:
      break;
  }
  return "rename";
}

// How many files of one character may be kept aside as unreadable.
constexpr int kMaxKeptAside = 1000;

// Renames from to to unless to exists (false with errno EEXIST then). File systems that cannot
// refuse to replace in a rename get a new link and the old name removed.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string Settings::filePath() const {
  if (settingsFolder().empty() || !isSafeSettingsName(playerId_)) return {};
  return settingsFolder() + playerId_ + ".xml";
}

std::unique_ptr<TeskDomNode> Settings::readFile(const std::string& path, const char* mode) {
  if (path.empty()) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) reports().message("Error", "Trouble reading settings file " + systemError(errno));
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
      reports().message("Error", "Trouble reading settings file " + systemError(error));
      return nullptr;
    }
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Text mode: a file written with CR LF line ends (by any editor or system) reads as one with LF.
  if (std::string_view(mode).find('b') == std::string_view::npos) text = withLineFeeds(text);
  return readText(text);
}

std::unique_ptr<TeskDomNode> Settings::readText(const std::string& text) {
  auto scratch = TeskDomNode::createElement("root");
  const std::string error = scratch->parse(text);
  if (!error.empty()) {
    reports().message("Error", "error in settings: " + error);
    return nullptr;
  }
  TeskDomNode* settings = scratch->findChild("settings");
  if (settings == nullptr) {
    reports().message("Error", "settings file corrupt");
    return nullptr;
  }
  auto tree = TeskDomNode::detach(settings);
  repairTags(tree.get());
  return tree;
}

bool Settings::saveLocal() {
  if (!serverSettingsReceived_) return true;
  const std::string path = filePath();
  if (path.empty()) return true;
  if (path == untouchable_) return false;
  // Written atomically, so that a failed or interrupted write never leaves a truncated settings
  // file behind.
  const auto result = platform::writeFileAtomically(path, root_->getMarkup());
  if (result.ok()) {
    saveFailureShown_ = false;
    return true;
  }
  // Tried again at every flush: the player hears of it once, not every few seconds.
  if (!saveFailureShown_)
    reports().message("Error", std::string("Problem saving local settings file on ") + saveStep(result.failed) + " " +
                                   systemError(result.error));
  saveFailureShown_ = true;
  return false;
}

std::unique_ptr<TeskDomNode> Settings::readOwnFile() {
  const std::string path = filePath();
  auto tree = readFile(path);
  struct stat status;
  // A missing file is a first start here; one that is there is the player's, whatever it holds.
  if (tree == nullptr && !path.empty() && ::lstat(path.c_str(), &status) == 0) keepAside(path);
  return tree;
}

void Settings::keepAside(const std::string& path) {
  // The first free name: an earlier file kept aside is never written over.
  for (int n = 1; n <= kMaxKeptAside; ++n) {
    const std::string aside = path + ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (moveWithoutReplacing(path, aside)) {
      keptAside_ = aside;
      reports().message("Error", "The settings file that could not be read has been kept as [" + aside + "].");
      return;
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  untouchable_ = path;
  reports().message("Error", "The settings file [" + path + "] could not be read and stays as it is " +
                                 systemError(error) + ".  Local settings will not be saved over it.");
}

void Settings::setInstance(const std::string& name) {
  // The name becomes a folder: one that could lead out of the settings folders is refused, and
  // the folder in use stays.
  if (!name.empty() && !isSafeSettingsName(name)) {
    linkHooks().reportError("refused settings instance [" + printableName(name) + "]");
    return;
  }
  namespace fs = std::filesystem;
  const std::string perServer = linkHooks().perServerPrefix();
  std::string folder = perServer;
  std::error_code ec;
  if (!name.empty()) {
    folder = userSettingsDirectory() + name;
    fs::create_directories(userSettingsDirectory(), ec);
    if (!perServer.empty()) fs::rename(perServer, folder, ec);  // failing means nothing to carry over
  }
  if (folder.empty()) {
    setSettingsFolder(name, {});
    return;
  }
  fs::create_directories(folder, ec);
  setSettingsFolder(name, folder + "/");
  commandListHooks().loadCommandList(settingsFolder() + "cmdlist1.xml");
}

}  // namespace kestrane
