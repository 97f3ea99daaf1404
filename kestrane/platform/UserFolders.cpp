#include "kestrane/platform/UserFolders.h"

#include <cstdlib>

namespace kestrane::platform {
namespace {

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The client's folder under an XDG base folder: the variable's value when it is an absolute
// path (the XDG rules: a relative value is invalid and ignored), else the fallback under HOME.
std::string xdgFolder(const char* variable, const char* fallbackUnderHome) {
  const char* xdg = std::getenv(variable);
  if (xdg != nullptr && xdg[0] == '/') return withSlash(xdg) + "kestrane/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return withSlash(home) + fallbackUnderHome + "kestrane/";
  return std::string("./") + fallbackUnderHome + "kestrane/";
}

}  // namespace

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = home != nullptr ? home : "";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string XdgUserFolders::configFolder() const { return xdgFolder("XDG_CONFIG_HOME", ".config/"); }

std::string XdgUserFolders::dataFolder() const { return xdgFolder("XDG_DATA_HOME", ".local/share/"); }

std::string xdgCacheFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache/"); }

}  // namespace kestrane::platform
