#include "kestrane/platform/WebPages.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "kestrane/platform/DownloadService.h"

extern char** environ;

namespace kestrane::platform {

bool XdgWebPages::open(const std::string& url) {
  if (!isWebAddress(url) || url.find('\0') != std::string::npos) return false;
  // The shell only puts xdg-open in the background and returns at once; "$1" keeps the address
  // one argument, whatever it holds. Without xdg-open it says so by its status, as nothing else
  // would tell that no browser can come.
  const char* argv[] = {"/bin/sh",
                        "-c",
                        "command -v xdg-open >/dev/null 2>&1 || exit 127; xdg-open \"$1\" >/dev/null 2>&1 &",
                        "kestrane-open",
                        url.c_str(),
                        nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kestrane::platform
