// The program starts without the libraries only some sessions need: the web view (and WebKit
// under it), the sound mixer (and SDL) and libcurl load when first used. Linked, each would load,
// with all it needs, at every start.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/kestrane/platform/SanitizerBuild.h"

namespace kestrane {
namespace {

// The libraries the program's file names for the loader to load at start (its NEEDED entries).
std::string neededLibraries() {
  const std::string command = std::string("readelf -d '") + KESTRANE_PROGRAM + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  std::string needed;
  if (!pipe) return needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    const std::string text = line;
    if (text.find("(NEEDED)") != std::string::npos) needed += text;
  }
  return needed;
}

// The sanitizer build links the web view at start (its leak checker faults on libraries opened later).
constexpr bool kWebViewAtStart = testsupport::kSanitizerBuild;

TEST(LinkedLibraries, TheWebViewTheSoundMixerAndCurlAreNotLoadedAtStart) {
  const std::string needed = neededLibraries();
  if (needed.empty()) GTEST_SKIP() << "readelf could not read the program";
  ASSERT_NE(needed.find("libwx_gtk3u_core"), std::string::npos) << needed;
  for (const char* library : {"webview", "libwebkit", "libSDL2", "libcurl"}) {
    if (kWebViewAtStart && (std::string(library) == "webview" || std::string(library) == "libwebkit")) continue;
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " is linked:\n" << needed;
  }
}

// The pattern library is linked in: as a shared library it loads ICU (three libraries) at every
// start, which the client's patterns never use.
TEST(LinkedLibraries, ThePatternLibraryAndICUAreNotLoadedAtStart) {
  const std::string needed = neededLibraries();
  if (needed.empty()) GTEST_SKIP() << "readelf could not read the program";
  for (const char* library : {"libboost_regex", "libicu"})
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " is linked:\n" << needed;
}

}  // namespace
}  // namespace kestrane
