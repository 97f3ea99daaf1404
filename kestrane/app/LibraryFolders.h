#pragma once
// The libraries the program loads keep files of their own where the desktop's defaults put them:
// the web view's graphics its compiled shaders in ~/.cache/mesa_shader_cache, and the settings
// backend, in a session without a runtime folder, a file in ~/.cache/dconf. Both are pointed at
// the client's own cache folder, or kept in memory, before the toolkit or the web view starts; a
// variable the user set stays as it is. Where GL is off, the web view is told not to composite
// through it.
#include <functional>
#include <string>
#include <vector>

namespace kestrane {

struct EnvironmentDefault {
  std::string name;
  std::string value;

  bool operator==(const EnvironmentDefault&) const = default;
};

// The variables to set, given how the environment reads now and the client's cache folder.
std::vector<EnvironmentDefault> libraryEnvironmentDefaults(const std::function<const char*(const char*)>& lookup,
                                                           const std::string& cacheFolder);

// Sets them in this process, which its children (the web view's processes) inherit.
void setLibraryEnvironmentDefaults();

}  // namespace kestrane
