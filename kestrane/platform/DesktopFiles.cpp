#include "kestrane/platform/DesktopFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kestrane::platform {

bool openWithDesktop(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  // A name that starts with "-" would read as an option.
  const std::string argument = path.front() == '-' ? "./" + path : path;
  const char* argv[] = {"xdg-open", argument.c_str(), nullptr};
  // A child that starts the opener as its own child and ends at once: the opener is adopted by
  // init, and the only child to reap is the short-lived one. Between fork and exec only
  // async-signal-safe calls are made.
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t opener = ::fork();
    if (opener == 0) {
      ::execvp(argv[0], const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kestrane::platform
