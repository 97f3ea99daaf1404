// Starts the real program several times against a server on loopback and reports, from the moment
// it is started: the first paint of its main window (the skin drawn on it), the arrival of the
// login key, its first line, and a usable command line: the first of the commands that a player
// types from the start, one every 20 ms, that reaches the server. Report only: nothing here fails
// on a figure. Target: first paint and a usable command line within 300 ms. Run it on a desktop
// with a window manager, as players have one: scripts/on-desktop.sh build/bench/startup/bench_startup.
// KESTRANE_BENCH_PROGRAM names another build of the program to time in place of this one's.
//
// First paint is seen from outside: the screen is sampled in the main window's top bar until it
// shows what it shows once the window has settled.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/ChildProcess.h"
#include "e2e/support/XWindows.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRuns = 7;
constexpr auto kPatience = 10s;

// The program built beside this bench, or another build named by KESTRANE_BENCH_PROGRAM: two
// builds timed in turn on one machine compare where the machine's load would blur two reports.
std::string programUnderTest() {
  const char* other = std::getenv("KESTRANE_BENCH_PROGRAM");
  return other != nullptr && *other != '\0' ? other : KESTRANE_PROGRAM;
}

double millisSince(Clock::time_point start, Clock::time_point at) {
  return std::chrono::duration<double, std::milli>(at - start).count();
}

class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~Listener() {
    if (peer_ >= 0) ::close(peer_);
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }
  // Accepts and reads without waiting; true once a whole first line has come.
  bool firstLineCame() {
    if (peer_ < 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return false;
      peer_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer_ < 0) return false;
    }
    pollfd p{peer_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0) {
      char buffer[512];
      const ssize_t got = ::read(peer_, buffer, sizeof buffer);
      if (got <= 0) break;
      received_.append(buffer, static_cast<std::size_t>(got));
    }
    return received_.find('\n') != std::string::npos;
  }
  // Whether that whole line has come (after firstLineCame read it).
  bool lineCame(const std::string& line) {
    firstLineCame();
    return received_.find("\n" + line + "\n") != std::string::npos;
  }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
  std::string received_;
};

struct Run {
  std::optional<double> firstPaint;
  std::optional<double> loginKey;
  std::optional<double> typed;
};

// "z" and Return as a player types them, at once: the keys the program missed before its command
// line had the keyboard are lost, the first that reach it show when it became usable.
void typeCommandAtOnce(::_XDisplay* display) {
  for (const KeySym sym : {KeySym{XK_z}, KeySym{XK_Return}}) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
  }
  XFlush(display);
}

Run runOnce(kestrane::e2e::XWindows& x, const std::string& home) {
  Listener server;
  kestrane::e2e::ChildProcess::Options options;
  options.arguments = {"/GBENCH/H127.0.0.1/P" + std::to_string(server.port()) + "/Kbench-key"};
  options.environment = {
      {"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"}, {"NO_AT_BRIDGE", "1"}};
  options.outputFile = "/dev/null";
  options.errorFile = "/dev/null";
  const Clock::time_point start = Clock::now();
  kestrane::e2e::ChildProcess program(programUnderTest(), options);

  // The server's side is watched on a thread of its own, so that the moment a line comes is not
  // held up by the sampling and typing below.
  std::atomic<bool> stop{false};
  std::atomic<bool> keyCame{false};
  std::atomic<bool> typedCame{false};
  Clock::time_point keyAt{};
  Clock::time_point typedAt{};
  std::thread watcher([&] {
    while (!stop && !typedCame) {
      if (!keyCame && server.firstLineCame()) {
        keyAt = Clock::now();
        keyCame = true;
      }
      if (server.lineCame("<c>z")) {
        typedAt = Clock::now();
        typedCame = true;
      }
      std::this_thread::sleep_for(1ms);
    }
  });

  // The samples of the top bar, with their times; the last one is what the settled window shows.
  std::vector<std::pair<Clock::time_point, unsigned long>> samples;
  std::optional<unsigned long> window;
  Clock::time_point nextKey = start;
  const Clock::time_point end = start + kPatience;
  while (Clock::now() < end && program.running()) {
    if (!window) window = x.findWindow("Kestrane");
    if (window) {
      const kestrane::e2e::ScreenBox box = x.box(*window);
      if (auto color = x.pixel(box.x + 12, box.y + 40)) samples.emplace_back(Clock::now(), *color);
    }
    // The player types from the first moment; what goes nowhere is lost.
    if (!typedCame && Clock::now() >= nextKey) {
      typeCommandAtOnce(x.display());
      nextKey = Clock::now() + 20ms;
    }
    if (keyCame && typedCame && samples.size() > 200) break;
    std::this_thread::sleep_for(1ms);
  }
  stop = true;
  watcher.join();
  Run run;
  if (keyCame) run.loginKey = millisSince(start, keyAt);
  if (typedCame) run.typed = millisSince(start, typedAt);
  if (!samples.empty()) {
    const unsigned long settled = samples.back().second;
    auto first = std::find_if(samples.begin(), samples.end(), [&](const auto& s) { return s.second == settled; });
    // Settled from the very first sample: the window was painted before it could be seen.
    run.firstPaint = millisSince(start, first->first);
  }
  program.terminate();
  program.waitForExit(kPatience);
  return run;
}

void report(const char* what, std::vector<double> values, int runs) {
  if (values.empty()) {
    std::printf("%-34s not seen in %d runs\n", what, runs);
    return;
  }
  std::sort(values.begin(), values.end());
  std::printf("%-34s median %7.1f ms   min %7.1f   max %7.1f   (%zu of %d runs)\n", what, values[values.size() / 2],
              values.front(), values.back(), values.size(), runs);
}

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_startup: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "kestrane-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  std::vector<double> paints;
  std::vector<double> keys;
  std::vector<double> typed;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = runOnce(x, folder);
    if (run.firstPaint) paints.push_back(*run.firstPaint);
    if (run.loginKey) keys.push_back(*run.loginKey);
    if (run.typed) typed.push_back(*run.typed);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::printf("start-up of %s (target: first paint and a usable command line within 300 ms)\n",
              programUnderTest().c_str());
  report("process start to first paint", paints, kRuns);
  report("process start to the login key", keys, kRuns);
  report("process start to a typed command", typed, kRuns);
  return 0;
}
