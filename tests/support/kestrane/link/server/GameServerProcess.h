#pragma once
// The scripted test game server (tools/game-server) as a child process for tests: started with
// its arguments, it names its port, ends with a status, and what it wrote on stderr can be read.
// Scenario files for it are written into the test's temporary folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kestrane::test {

// Generous: the sanitizer builds start slowly.
inline constexpr int kPatienceMillis = 20000;

// The scenario files a test program wrote, removed when it ends: the temporary folder is shared.
class ScenarioFiles {
 public:
  ~ScenarioFiles() {
    std::error_code ignored;
    for (const auto& path : paths_) std::filesystem::remove(path, ignored);
  }
  void add(const std::filesystem::path& path) { paths_.push_back(path); }

 private:
  std::vector<std::filesystem::path> paths_;
};

// Named after the process too: other builds may run the same tests at the same time.
inline std::string scenarioFile(const std::string& name, const std::string& text) {
  static ScenarioFiles written;
  const std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << text;
  written.add(path);
  return path.string();
}

// Reads what a descriptor offers within the time; empty at its end or when nothing came.
inline std::string readSome(int fd, int timeoutMillis) {
  pollfd poller{fd, POLLIN, 0};
  if (poll(&poller, 1, timeoutMillis) <= 0) return {};
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

class GameServerProcess {
 public:
  GameServerProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~GameServerProcess() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  GameServerProcess(const GameServerProcess&) = delete;
  GameServerProcess& operator=(const GameServerProcess&) = delete;

  // The port named by the first line of standard output, 0 when none came.
  int port() {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMillis);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
      const std::string more = readSome(out_, 100);
      if (more.empty() && !running()) break;
      line += more;
    }
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) return 0;
    return std::atoi(line.c_str() + prefix.size());
  }
  // The exit status, -1 when the program has not ended in time.
  int waitForExit() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMillis);
    while (running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return status_ >= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  std::string errors() {
    std::string all;
    for (std::string more; !(more = readSome(err_, 1000)).empty();) all += more;
    return all;
  }
  bool running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_ < 0;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int out_ = -1;
  int err_ = -1;
};

}  // namespace kestrane::test
