/*
 * Opens the first library in a list that loads and looks up symbols in it, keeping the reason for
 * a failure as text.
 */
#include "kestrane/platform/LoadedLibrary.h"

#include <dlfcn.h>

namespace kestrane::platform {

LoadedLibrary::LoadedLibrary(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // Local: its symbols stay out of the way of everything loaded after it.
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) {
      // Drops the messages of names that failed before this one.
      error_.clear();
      return;
    }
    // Fetched once into a variable, because dlerror() clears its message when read.
    const char* why = dlerror();
    if (!error_.empty()) error_ += "; ";
    error_ += why != nullptr ? why : "cannot load " + name;
  }
  if (names.empty()) error_ = "no library named";
}

void* LoadedLibrary::address(const char* name) {
  if (handle_ == nullptr) return nullptr;
  dlerror();
  void* found = dlsym(handle_, name);
  if (found == nullptr) error_ = std::string("missing ") + name;
  return found;
}

}  // namespace kestrane::platform
