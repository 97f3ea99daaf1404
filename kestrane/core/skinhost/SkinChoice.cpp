#include "kestrane/core/skinhost/SkinChoice.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/ui/RestartClient.h"
#include "kestrane/platform/AtomicFile.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr std::size_t kChoiceLimit = 511;

// Reading it creates no folder, so that a first start still finds the former settings folder
// to take the client's files from.
std::string choiceFile() { return userSettingsDirectory() + "skin.dat"; }

}  // namespace

std::string defaultSkinFile() { return "tide.skn"; }

std::string readSkinChoice() {
  std::string choice = defaultSkinFile();
  if (std::FILE* file = std::fopen(choiceFile().c_str(), "rb")) {
    char buffer[kChoiceLimit];
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    // The text ends at the first NUL, as a path would.
    choice.assign(buffer, n);
    choice.resize(choice.find('\0') == std::string::npos ? n : choice.find('\0'));
  }
  return choice;
}

void writeSkinChoice(const std::string& path, bool restart) {
  // Written atomically: a failed write leaves the earlier choice whole, and is reported as a
  // file that could not be opened was.
  std::error_code ec;
  std::filesystem::create_directories(userSettingsDirectory(), ec);
  const auto result = platform::writeFileAtomically(choiceFile(), path);
  if (!result.ok()) {
    errno = result.error;
    reportWindowsError("unable to open skin.dat");
    return;
  }
  if (restart) restartClient();
}

void resetSkinChoice(bool restart) { writeSkinChoice(defaultSkinFile(), restart); }

void chooseSkinDialog() {
  // A shipped skin's name opens the dialog in the folder that holds it.
  const std::string current = locateSkinFile(readSkinChoice());
  platform::OpenFileRequest request;
  const auto split = current.find_last_of("\\/:");
  if (split != std::string::npos) {
    request.folder = current.substr(0, split + 1);
    request.fileName = current.substr(split + 1);
  } else {
    request.fileName = current;
  }
  request.title = "Choose Skin";
  request.filters = {{"Skin (*.skn)", "*.skn"}, {"All Files (*.*)", "*.*"}};
  request.defaultExtension = "skn";
  request.fileMustExist = true;
  if (auto chosen = platform::Services::instance().fileDialogs().openFile(request)) writeSkinChoice(*chosen, true);
}

std::vector<std::string> shippedSkinFolders() {
  namespace fs = std::filesystem;
  const fs::path program(platform::Services::instance().process().programFile());
  // A relative or unknown program file would make these relative to the working directory.
  if (!program.is_absolute()) return {};
  const fs::path folder = program.parent_path();
  return {(folder / "skins" / "").string(), (folder / KESTRANE_SKINS_FROM_PROGRAM / "").lexically_normal().string()};
}

std::string locateSkinFile(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path given(path);
  if (path.empty() || given.is_absolute()) return path;
  const std::vector<std::string> folders = shippedSkinFolders();
  if (folders.empty()) return {};
  std::error_code ec;
  for (const std::string& folder : folders) {
    const fs::path candidate = fs::path(folder) / given.stem() / given;
    if (fs::exists(candidate, ec)) return candidate.string();
  }
  return (fs::path(folders.back()) / given.stem() / given).string();
}

}  // namespace kestrane
