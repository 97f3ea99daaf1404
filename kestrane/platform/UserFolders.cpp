#include "kestrane/platform/UserFolders.h"

#include <cstdlib>

namespace kestrane::platform {
namespace {

std::string withSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string XdgUserFolders::configFolder() const {
  // The XDG rules: a relative value is invalid and ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return withSlash(xdg) + "kestrane/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return withSlash(home) + ".config/kestrane/";
  return "./.config/kestrane/";
}

}  // namespace kestrane::platform
