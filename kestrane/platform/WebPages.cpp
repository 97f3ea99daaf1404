#include "kestrane/platform/WebPages.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>
#include <string>
#include <utility>

#include "kestrane/platform/DownloadService.h"
#include "kestrane/platform/Services.h"

extern char** environ;

namespace kestrane::platform {

// Reads the opener's status line from the pipe on the timers until it comes, the pipe ends or
// the time to listen is over; a status other than 0 means no browser took the page.
class XdgWebPages::Listener {
 public:
  Listener(int fd, std::function<void()> noBrowser)
      : fd_(fd), noBrowser_(std::move(noBrowser)), started_(Services::instance().clock().tickMillis()) {}
  ~Listener() { ::close(fd_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // True once there is nothing more to listen for.
  bool look() {
    char bytes[16];
    for (;;) {
      const ssize_t got = ::read(fd_, bytes, sizeof bytes);
      if (got > 0) {
        said_.append(bytes, static_cast<std::size_t>(got));
        if (said_.size() > 16) return true;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return Services::instance().clock().tickMillis() - started_ > kListenMillis;
      break;
    }
    // The end of the pipe: the status line, if the opener's shell wrote one.
    int status = 0;
    const char* end = said_.data() + said_.size();
    const auto [stop, error] = std::from_chars(said_.data(), end, status);
    if (error == std::errc() && stop != said_.data() && status != 0 && noBrowser_) noBrowser_();
    return true;
  }

 private:
  int fd_;
  std::function<void()> noBrowser_;
  std::int64_t started_;
  std::string said_;
};

bool XdgWebPages::open(const std::string& url, std::function<void()> noBrowser) {
  if (!isWebAddress(url) || url.find('\0') != std::string::npos) return false;
  // The shell puts xdg-open in the background and returns at once; "$1" keeps the address one
  // argument, whatever it holds. Without xdg-open it says so by its status, as nothing else
  // would tell that no browser can come. The background part writes xdg-open's status to
  // descriptor 3, the pipe, which xdg-open and the browser themselves do not hold.
  const char* argv[] = {"/bin/sh",
                        "-c",
                        "command -v xdg-open >/dev/null 2>&1 || exit 127; "
                        "(xdg-open \"$1\" >/dev/null 2>&1 3>&-; echo $? >&3) &",
                        "kestrane-open",
                        url.c_str(),
                        nullptr};
  int pipeEnds[2] = {-1, -1};
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return false;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::close(pipeEnds[0]);
    return false;
  }
  auto listener = std::make_shared<Listener>(pipeEnds[0], std::move(noBrowser));
  auto timer = std::make_shared<TimerService::TimerId>(0);
  TimerService& timers = Services::instance().timers();
  *timer = timers.startTimer(kLookMillis, [listener, timer] {
    if (listener->look()) Services::instance().timers().stopTimer(*timer);
  });
  return true;
}

}  // namespace kestrane::platform
