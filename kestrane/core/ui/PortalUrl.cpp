/*
 * Builds web portal addresses. The base is worked out anew on each call, portalAddress appends the
 * encoded path to it, and makePortalUrl also logs the result, while portalOrigin cuts the base
 * down to scheme and host.
 */
#include "kestrane/core/ui/PortalUrl.h"

#include <cstdlib>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/platform/DownloadService.h"

#ifndef KESTRANE_DEFAULT_PORTAL_URL
#define KESTRANE_DEFAULT_PORTAL_URL "https://portal.kestrane.example/"
#endif

namespace kestrane {

std::string portalBaseUrl() {
  const char* fromEnvironment = std::getenv("KESTRANE_PORTAL_URL");
  std::string base = fromEnvironment != nullptr && platform::isWebAddress(fromEnvironment)
                         ? fromEnvironment
                         : KESTRANE_DEFAULT_PORTAL_URL;
  // portalOrigin relies on this slash to find the end of the host, and portalAddress drops the
  // path's own slash because of it.
  if (base.empty() || base.back() != '/') base += '/';
  return base;
}

std::string portalOrigin() {
  const std::string base = portalBaseUrl();
  const std::size_t hostStart = base.find("://") + 3;  // the base is an http or https address
  return base.substr(0, base.find('/', hostStart));
}

std::string urlEncode(char c) {
  static constexpr std::string_view kKept = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/?.&%+=:-_";
  const auto byte = static_cast<unsigned char>(c);
  // "%" is among the kept characters, so a path that is already escaped is not escaped twice.
  if (kKept.find(c) != std::string_view::npos) return std::string(1, c);
  if (c == ' ') return "+";
  if (byte < 0x10 || byte > 0x7F) return "";
  static constexpr char kHex[] = "0123456789abcdef";
  return {'%', kHex[byte >> 4], kHex[byte & 0xF]};
}

std::string portalAddress(std::string_view path) {
  std::string url = portalBaseUrl();
  if (path.starts_with('/')) {
    for (char c : path.substr(1)) url += urlEncode(c);
  } else {
    debugMessage("No leading slash in URL: " + std::string(path), true);
  }
  return url;
}

std::string makePortalUrl(std::string_view path) {
  std::string url = portalAddress(path);
  debugMessage("Launching URL: " + url, true);
  return url;
}

}  // namespace kestrane
