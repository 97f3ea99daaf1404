#include "kestrane/core/settings/SettingsFolders.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "kestrane/core/messages/Reports.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {
namespace fs = std::filesystem;
namespace {

// The folders once worked out, and the current server's: client-wide state that the end of the
// program and the test sandbox forget with the rest.
struct Folders : Singleton<Folders> {
  static Folders& get() { return obtain(); }
  std::optional<std::string> settingsDirectory;
  std::optional<std::string> userSettingsDirectory;
  std::string instance;
  std::string folder;
};

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

fs::file_type typeOf(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.symlink_status(ec).type();  // links are never followed out of the folder
}

// Moves a plain file, copying across file systems; an existing target is left as it is.
void moveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return;
  fs::rename(from, to, ec);
  if (ec && fs::copy_file(from, to, fs::copy_options::none, ec)) fs::remove(from, ec);
}

// The files the client itself keeps in its settings folders: the character files and command
// list caches (".xml"), and at the top the skin choice.
bool isOwnFile(const std::string& name, bool top) {
  if (top && name == "skin.dat") return true;
  return name.size() > 4 && name[0] != '.' && name.ends_with(".xml");
}

}  // namespace

const std::string& settingsDirectory() {
  auto& cached = Folders::get().settingsDirectory;
  if (!cached) cached = withSlash(platform::Services::instance().userFolders().dataFolder()) + "settings/";
  return *cached;
}

std::string formerUserSettingsDirectory() {
  const fs::path mine = fs::path(platform::Services::instance().userFolders().configFolder()).parent_path();
  return withSlash((mine.parent_path() / "tidefall").string());
}

const std::string& userSettingsDirectory() {
  auto& cached = Folders::get().userSettingsDirectory;
  if (!cached) {
    const std::string folder = withSlash(platform::Services::instance().userFolders().configFolder());
    cached = folder;
    const std::string former = formerUserSettingsDirectory();
    std::error_code ec;
    // Only a folder that is not there yet takes the former one's files, so they move once.
    if (!fs::exists(fs::symlink_status(folder, ec)) && fs::is_directory(former, ec)) {
      fs::create_directories(folder, ec);
      migrateSettingsDirectory(folder, former);
    }
  }
  return *cached;
}

void migrateSettingsDirectory(const std::string& to, const std::string& from) {
  std::error_code ec;
  // A fresh machine has no old folder: nothing to move and nothing to say.
  if (!fs::is_directory(from, ec)) return;
  fs::directory_iterator entries(from, ec);
  if (ec || entries == fs::directory_iterator()) {
    reports().message("Error", "Odd, there were no files in your settings directory.");
    return;
  }
  const fs::path target(to);
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (typeOf(entry) == fs::file_type::regular) {
      if (isOwnFile(name, true)) moveFile(entry.path(), target / name);
      continue;
    }
    if (typeOf(entry) != fs::file_type::directory) continue;
    const fs::path sub = target / name;
    // The old folder keeps its command list cache.
    const bool keep = name == "BV4";
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path(), ec)) {
      const std::string fileName = file.path().filename().string();
      if (typeOf(file) != fs::file_type::regular || !isOwnFile(fileName, false)) continue;
      fs::create_directory(sub, ec);
      if (keep && fileName == "cmdlist1.xml")
        fs::copy_file(file.path(), sub / fileName, fs::copy_options::skip_existing, ec);
      else
        moveFile(file.path(), sub / fileName);
    }
    if (!keep) fs::remove(entry.path(), ec);  // succeeds only when emptied
  }
}

const std::string& instanceName() { return Folders::get().instance; }

const std::string& settingsFolder() { return Folders::get().folder; }

void setSettingsFolder(const std::string& instance, const std::string& folder) {
  Folders::get().instance = instance;
  Folders::get().folder = folder;
}

bool isSafeSettingsName(const std::string& name) {
  if (name.empty() || name.size() > kMaxSettingsNameLength || name == "." || name.find("..") != std::string::npos)
    return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string printableName(const std::string& name) {
  std::string shown = name.substr(0, kMaxSettingsNameLength);
  for (char& c : shown) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return shown;
}

void resetSettingsFolders() { Folders::destroyInstance(); }

}  // namespace kestrane
