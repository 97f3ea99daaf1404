#include "kestrane/platform/DesktopFiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "kestrane/platform/Services.h"

namespace kestrane::platform {
namespace {

constexpr std::int64_t kOpenerPollMillis = 100;

// A started opener, looked at on every tick until it has ended.
struct RunningOpener {
  pid_t pid = 0;
  TimerService::TimerId timer = 0;
  std::function<void()> failedLater;
};

void watchOpener(pid_t pid, std::function<void()> failedLater) {
  auto running = std::make_shared<RunningOpener>();
  running->pid = pid;
  running->failedLater = std::move(failedLater);
  TimerService& timers = Services::instance().timers();
  running->timer = timers.startTimer(kOpenerPollMillis, [running] {
    int status = 0;
    const pid_t ended = ::waitpid(running->pid, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR)) return;
    // Stopping the timer lets go of this callback: what follows keeps its own reference.
    const std::shared_ptr<RunningOpener> opener = running;
    Services::instance().timers().stopTimer(opener->timer);
    // An opener reaped elsewhere (ECHILD) tells nothing of its end.
    const bool failed = ended == opener->pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (failed && opener->failedLater) opener->failedLater();
  });
}

}  // namespace

bool openWithDesktop(const std::string& path, std::function<void()> failedLater) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  // A name that starts with "-" would read as an option.
  const std::string argument = path.front() == '-' ? "./" + path : path;
  const char* argv[] = {"xdg-open", argument.c_str(), nullptr};
  // The child tells a failed exec through a pipe that a successful one closes.
  int execError[2];
  if (::pipe2(execError, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(execError[0]);
    ::close(execError[1]);
    return false;
  }
  if (child == 0) {
    // Between fork and exec only async-signal-safe calls are made.
    ::close(execError[0]);
    ::execvp(argv[0], const_cast<char* const*>(argv));
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(execError[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(execError[1]);
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(execError[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(execError[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    errno = error;
    return false;
  }
  watchOpener(child, std::move(failedLater));
  return true;
}

}  // namespace kestrane::platform
