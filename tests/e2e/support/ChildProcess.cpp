/*
 * Spawns a program, reaps it and splits its piped output into lines. The constructor prepares file
 * actions, arguments and environment and leaves the pid and the pipe's read end behind. A finished
 * child is reaped in running(), which the other methods ask before they signal or wait for the
 * child. A negative status_ means that no exit has been collected yet.
 */
#include "e2e/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace kestrane::e2e {
namespace {

// Leaves out inherited entries that extra replaces. The "=" is part of the comparison, so setting
// HOME does not drop HOMEPAGE=x.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> all;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : extra) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) all.push_back(entry);
  }
  // A name given twice takes its last value.
  for (std::size_t i = 0; i < extra.size(); ++i) {
    bool later = false;
    for (std::size_t j = i + 1; j < extra.size(); ++j) later = later || extra[j].first == extra[i].first;
    if (!later) all.push_back(extra[i].first + "=" + extra[i].second);
  }
  return all;
}

// The result points into the strings themselves, so texts must outlive it unchanged. The null at
// the end marks where argv and envp stop.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, Options options) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (options.outputFile.empty()) {
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (!options.errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> arguments{program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment = environmentWith(options.environment);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, the pipe would stay open after the child's exit and
  // readLine could not see the end of the output.
  if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
  output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) ::close(output_);
}

// With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended. The status is
// kept because it can be collected just once.
bool ChildProcess::running() {
  if (pid_ <= 0 || status_ >= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return status_ < 0;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (running() || status_ < 0) return std::nullopt;
  // As a shell reports it: SIGTERM, 15, gives 143, while exit(3) gives 3.
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return WEXITSTATUS(status_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  // A read may bring part of a line or several: "ab\ncd" returns "ab" and leaves "cd" in pending_
  // for the next call. A last piece without a line end is not returned.
  while (pending_.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (output_ < 0 || left.count() <= 0) return std::nullopt;
    pollfd poller{output_, POLLIN, 0};
    if (::poll(&poller, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  const auto at = pending_.find('\n');
  std::string line = pending_.substr(0, at);
  pending_.erase(0, at + 1);
  return line;
}

void ChildProcess::terminate() {
  if (running()) ::kill(pid_, SIGTERM);
}

ChildProcess::Held::Held(ChildProcess* process) {
  if (process == nullptr || !process->running()) return;
  pid_ = process->pid();
  kill(pid_, SIGSTOP);
}

ChildProcess::Held::~Held() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

}  // namespace kestrane::e2e
