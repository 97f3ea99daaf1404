/*
 * Builds the fixed-format texts used at start-up from their parts, without checking them.
 */
#include "kestrane/app/StartupTexts.h"

#include "kestrane/core/ui/StringHelpers.h"

namespace kestrane {

std::string connectionSpec(std::string_view host, std::string_view port) {
  return "tcp:" + std::string(host) + ":" + std::string(port);
}

std::string identificationLine(std::string_view version, std::string_view osName) {
  return "/FE:KESTRANE /VERSION:" + std::string(version) + " /P:WIN_" + std::string(osName) + " /XML";
}

std::string splashFormName(std::string_view gameCode) {
  // Only these two spellings match; "Tmw" gets "Splash".
  return gameCode == "TMW" || gameCode == "tmw" ? "TMWSplash" : "Splash";
}

std::string copyrightText(std::string_view text, int year) { return replaceAll(text, "YYYY", std::to_string(year)); }

std::string versionLabel(std::string_view version) { return "v" + std::string(version); }

}  // namespace kestrane
