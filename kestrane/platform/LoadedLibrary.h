#pragma once
// A shared library opened while the program runs, for what only some sessions need (sound, web
// pages, downloads): linking it would load it, and all it depends on, at every start. The handle
// stays open for the rest of the run, as its functions may be called at any time.
#include <string>
#include <vector>

namespace kestrane::platform {

class LoadedLibrary {
 public:
  // Opens the first of the names (sonames, or paths) that loads; error() says why none did.
  explicit LoadedLibrary(const std::vector<std::string>& names);
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool ok() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // The function of that name, or null (and error() names it) when the library lacks it.
  template <typename Function>
  bool find(Function*& out, const char* name) {
    out = reinterpret_cast<Function*>(address(name));
    return out != nullptr;
  }

 private:
  void* address(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kestrane::platform
