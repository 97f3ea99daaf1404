/*
 * Acts on the running process through /proc: finds its program file, ends it, or replaces it with
 * a new run of the same program.
 */
#include "kestrane/platform/ProcessControl.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kestrane::platform {

std::string SystemProcessControl::programFile() const {
  std::error_code ec;
  // With an error code passed, a failed read gives an empty path instead of throwing.
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

void SystemProcessControl::exit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  // No static destructors: windows and timers may still be alive at this point.
  std::_Exit(code);
}

std::vector<std::string> SystemProcessControl::originalArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string::size_type start = 0;
  while (start < all.size()) {
    // A NUL ends each argument, so the bytes of "a", NUL, NUL give "a" and an empty argument.
    auto end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

bool SystemProcessControl::restart() {
  std::vector<std::string> args = originalArguments();
  if (args.empty()) return false;
  std::vector<char*> argv;
  // These pointers lead into args, which must stay unchanged until execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A successful execv discards whatever stdio still has buffered.
  std::fflush(stdout);
  std::fflush(stderr);
  ::execv("/proc/self/exe", argv.data());
  return false;
}

}  // namespace kestrane::platform
