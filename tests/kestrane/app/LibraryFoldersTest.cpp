// Where the libraries the program loads keep their own files: the client's cache folder, or
// memory, unless the user chose otherwise.
#include "kestrane/app/LibraryFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrane {
namespace {

// Each case describes an environment as a map, hands it to libraryEnvironmentDefaults() through a
// lookup function, and compares the variables the client would set. A variable the user has
// already set must not appear in the result.
TEST(LibraryFolders, ShaderCacheSettingsBackendAndCompositingFollowTheClientUnlessTheUserChose) {
  const std::string cache = "/home/ann/.cache/kestrane/";
  const EnvironmentDefault shaders{"MESA_SHADER_CACHE_DIR", cache};
  const EnvironmentDefault memory{"GSETTINGS_BACKEND", "memory"};
  const EnvironmentDefault noCompositing{"WEBKIT_DISABLE_COMPOSITING_MODE", "1"};
  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;
    std::vector<EnvironmentDefault> defaults;
  };
  // The memory backend is chosen when XDG_RUNTIME_DIR is unset or empty. GDK_GL adds the
  // compositing default only when it is "disable"; "always" adds nothing. The results are compared
  // as vectors, so their order counts as well.
  const Case cases[] = {
      {"no session", {}, {shaders, memory}},
      {"a desktop session", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {shaders}},
      {"an empty runtime folder", {{"XDG_RUNTIME_DIR", ""}}, {shaders, memory}},
      {"the user's own backend", {{"GSETTINGS_BACKEND", "dconf"}}, {shaders}},
      {"the user's own shader cache",
       {{"MESA_SHADER_CACHE_DIR", "/fast/shaders"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       {}},
      {"the older name of it", {{"MESA_GLSL_CACHE_DIR", "/fast/shaders"}}, {memory}},
      {"GL off", {{"GDK_GL", "disable"}}, {shaders, memory, noCompositing}},
      {"GL on as the user chose", {{"GDK_GL", "always"}}, {shaders, memory}},
      {"compositing as the user chose",
       {{"GDK_GL", "disable"}, {"WEBKIT_DISABLE_COMPOSITING_MODE", "0"}},
       {shaders, memory}},
  };
  for (const Case& c : cases) {
    // It answers as getenv does: null for an unset variable, but a pointer to "" for one set to
    // nothing, which the empty runtime folder case needs.
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(libraryEnvironmentDefaults(lookup, cache), c.defaults) << c.what;
  }
}

}  // namespace
}  // namespace kestrane
