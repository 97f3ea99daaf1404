#pragma once
// TinTin++ (/usr/games/tt++, the terminal client) against a server on loopback, for the benches
// that compare with it: in a pseudo-terminal whose output is read and thrown away, with a script
// that sets the player's highlights, answers the burst's marker line with a line sent back, and
// ends the client. Optionally under another program (a profiler) given by its command words.
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BurstLines.h"
#include "bench/support/ProgramClock.h"
#include "e2e/support/LoopbackServer.h"

namespace kestrane::bench {

constexpr const char* kTinTin = "/usr/games/tt++";

struct TinTinRun {
  std::optional<double> seconds;  // from the first byte sent until the marker's answer came
  bool endedItself = false;       // the client (and what ran it) ended on its own, status 0
};

inline TinTinRun runTinTin(const std::string& lines, const std::vector<BurstHighlight>& named,
                           std::chrono::seconds patience, const std::vector<std::string>& runUnder = {}) {
  using namespace std::chrono_literals;
  TinTinRun run;
  std::string folder = (std::filesystem::temp_directory_path() / "kestrane-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return run;
  kestrane::e2e::LoopbackServer server;
  const std::string script = folder + "/bench.tin";
  {
    std::ofstream out(script, std::ios::binary);
    for (const BurstHighlight& h : named) out << "#highlight {" << h.text << "} {bold yellow}\n";
    out << "#action {^" << kBurstMarker << "} {#send {burst-done};#end}\n";
    out << "#session bench 127.0.0.1 " << server.port() << "\n";
  }
  std::vector<std::string> words = runUnder;
  words.insert(words.end(), {kTinTin, "-G", script});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int terminal = -1;
  // A terminal of no size makes the client fail at once.
  winsize size{50, 160, 0, 0};
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) return run;
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    ::setenv("HOME", folder.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::thread reader([terminal] {
    char buffer[65536];
    while (::read(terminal, buffer, sizeof buffer) > 0) {
    }
  });
  // A client under a profiler takes its time to start.
  if (waitFor([&] { return server.received(""); }, patience)) {
    const Clock::time_point start = Clock::now();
    server.send(lines);
    if (waitFor([&] { return server.received("burst-done"); }, patience)) run.seconds = secondsSince(start);
  }
  if (!run.seconds) std::fprintf(stderr, "TinTin++ did not answer\n");
  int status = 0;
  const auto ended = [&] { return ::waitpid(pid, &status, WNOHANG) == pid; };
  const bool gone = run.seconds && waitFor(ended, patience);
  run.endedItself = gone && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  server.close();
  if (!gone) {
    ::kill(pid, SIGTERM);
    if (!waitFor(ended, 5s)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
  ::close(terminal);
  reader.join();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return run;
}

}  // namespace kestrane::bench
