/*
 * Checks resource names and builds the portal addresses of music, pictures and thumbnails, which
 * differ only in their ending.
 */
#include "kestrane/link/media/ResourceNames.h"

#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/link/media/MediaSwitches.h"

namespace kestrane {
namespace {

// Does not check the name: callers pass it through isPlainResourceName first. With game code "xy",
// "tower" and "_t.jpg" give the path "/pnx/xy-art/tower_t.jpg".
std::string artUrl(std::string_view name, std::string_view ending) {
  std::string path = "/pnx/" + MediaSwitches::instance().gameCode + "-art/";
  path.append(name);
  path.append(ending);
  // Fetched, never opened in a browser: no launch line.
  return portalAddress(path);
}

}  // namespace

bool isPlainResourceName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", while "a..b" passes.
  if (name.empty() || name.size() > kMaxResourceName || name.front() == '.') return false;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

void setResourceGameCode(std::string code) { MediaSwitches::instance().gameCode = std::move(code); }

std::string musicUrl(std::string_view name) { return artUrl(name, ".mid"); }

std::string pictureUrl(std::string_view name) { return artUrl(name, ".jpg"); }

std::string thumbnailUrl(std::string_view name) { return artUrl(name, "_t.jpg"); }

}  // namespace kestrane
