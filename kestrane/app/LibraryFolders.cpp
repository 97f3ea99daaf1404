#include "kestrane/app/LibraryFolders.h"

#include <cstdlib>
#include <string_view>

#include "kestrane/platform/UserFolders.h"

namespace kestrane {
namespace {

bool isSet(const std::function<const char*(const char*)>& lookup, const char* name) {
  const char* value = lookup(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::vector<EnvironmentDefault> libraryEnvironmentDefaults(const std::function<const char*(const char*)>& lookup,
                                                           const std::string& cacheFolder) {
  std::vector<EnvironmentDefault> defaults;
  // The graphics library keeps its shader cache in a folder of that name under this one.
  if (!isSet(lookup, "MESA_SHADER_CACHE_DIR") && !isSet(lookup, "MESA_GLSL_CACHE_DIR"))
    defaults.push_back({"MESA_SHADER_CACHE_DIR", cacheFolder});
  // Without a runtime folder the settings backend puts its shared file in the user's cache folder;
  // there is no session for it to keep settings with either, so they stay in memory.
  if (!isSet(lookup, "XDG_RUNTIME_DIR") && !isSet(lookup, "GSETTINGS_BACKEND"))
    defaults.push_back({"GSETTINGS_BACKEND", "memory"});
  // The web view composites its pages through GL, which the program switches off: it would say so
  // on the terminal at every start, and draws the pages without it all the same.
  const char* gl = lookup("GDK_GL");
  if (gl != nullptr && std::string_view(gl) == "disable" && !isSet(lookup, "WEBKIT_DISABLE_COMPOSITING_MODE"))
    defaults.push_back({"WEBKIT_DISABLE_COMPOSITING_MODE", "1"});
  return defaults;
}

void setLibraryEnvironmentDefaults() {
  for (const EnvironmentDefault& variable :
       libraryEnvironmentDefaults([](const char* name) { return std::getenv(name); }, platform::xdgCacheFolder()))
    ::setenv(variable.name.c_str(), variable.value.c_str(), 0);
}

}  // namespace kestrane
