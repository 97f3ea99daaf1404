// Starts the real program against a server on loopback and a portal serving pictures, as a hostile
// server sends them (report only: nothing here fails on a figure):
// - one dialog of twenty image controls of twenty sizes of a progressive JPEG of 222 bytes claiming
//   5,600 x 5,600 pixels: from the picture being served, the time until a command typed then
//   reaches the server (target 1 s), until the program idles again (its decoding done) and its
//   memory then; in another run, the time it takes to end on SIGTERM sent while it decodes (target
//   6 s);
// - three such dialogs, one after the other, each of a 1 x 1 BMP padded to 32 MB: the program's
//   memory once each shows its picture; target under 600 MB.
// Run it on a desktop with a window manager:
// scripts/on-desktop.sh build/bench/dialog_pictures/bench_dialog_pictures
// (KESTRANE_BENCH_PROGRAM another build of the program, KESTRANE_BENCH_PATIENCE the seconds allowed
// for each wait).
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "bench/support/FloodedProgram.h"
#include "e2e/support/DialogImages.h"
#include "e2e/support/LoopbackListener.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace {

using namespace kestrane;
using namespace kestrane::bench;
using namespace std::chrono_literals;

// The program's memory now and at its peak, in megabytes.
struct Memory {
  long now = 0;
  long peak = 0;
};
std::optional<Memory> memoryOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  Memory m;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key;
    long kilobytes = 0;
    fields >> key >> kilobytes;
    if (key == "VmRSS:") m.now = kilobytes / 1024;
    if (key == "VmHWM:") m.peak = kilobytes / 1024;
  }
  if (m.now == 0) return std::nullopt;
  return m;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The portal: a folder served over HTTP on a free loopback port, its requests logged to a file.
class Portal {
 public:
  Portal(const std::string& folder, const std::string& log) {
    const e2e::LoopbackListener free = e2e::listenOnLoopback();
    port_ = free.port;
    ::close(free.fd);
    e2e::ChildProcess::Options options;
    options.arguments = {"-m", "http.server", std::to_string(port_), "--bind", "127.0.0.1", "--directory", folder};
    options.outputFile = "/dev/null";
    options.errorFile = log;
    server_.emplace("/usr/bin/python3", options);
    waitFor([&] { return fileText(log).find("Serving HTTP") != std::string::npos || !server_->running(); }, 20s);
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int port_ = 0;
  std::optional<e2e::ChildProcess> server_;
};

// The program of a fresh home against a loopback server, the portal at `portal`; true once it has
// greeted the server and been sent the opening lines.
bool greeted(e2e::LoopbackServer& server, e2e::ChildProcess& program, std::chrono::seconds patience) {
  if (!waitFor([&] { return server.received("/XML") || !program.running(); }, patience) || !program.running())
    return false;
  server.send("<mode id=\"GAME\"/>\r\n<app char=\"Bench\" title=\"Pictures Coming\"/>\r\n");
  return true;
}

e2e::ChildProcess::Options withPortal(e2e::ChildProcess::Options options, const Portal& portal) {
  options.environment.emplace_back("KESTRANE_PORTAL_URL", portal.address());
  return options;
}

// Ends the program with SIGTERM; the seconds it took, none when it did not end in time.
std::optional<double> endOf(e2e::ChildProcess& program, e2e::LoopbackServer& server, std::chrono::seconds patience) {
  const Clock::time_point ending = Clock::now();
  program.terminate();
  while (secondsSince(ending) < static_cast<double>(patience.count())) {
    if (program.waitForExit(10ms)) return secondsSince(ending);
    if (server.received("\n<c>quit")) server.close();
  }
  return std::nullopt;
}

// Either the player types as the picture comes until a command gets through, and the program is
// left to decode; or it is asked to end a moment after the picture came, while it decodes.
void largePicture(e2e::XWindows& x, const std::string& programPath, std::chrono::seconds patience, bool typing) {
  const ProgramHome home;
  const std::string images = home.path() + "/portal/images/tfcontent";
  std::filesystem::create_directories(images);
  std::ofstream(images + "/j56.jpg", std::ios::binary) << test::progressiveJpeg(5600, 5600);
  const std::string log = home.path() + "/portal.log";
  const Portal portal(home.path() + "/portal", log);
  e2e::Player player(x.display());
  e2e::LoopbackServer server;
  e2e::ChildProcess program(programPath, withPortal(home.programOptions(server.port()), portal));
  if (!greeted(server, program, patience) ||
      !waitFor([&] { return x.findWindow("Pictures Coming").has_value(); }, patience)) {
    home.report("no greeting or window from the program");
    return;
  }
  server.send(e2e::twentySizesOf("j56.jpg", "one", "one", 21) + "\r\n");
  if (!waitFor([&] { return fileText(log).find("GET /images/tfcontent/j56.jpg") != std::string::npos; }, patience)) {
    home.report("the picture was not asked for");
    return;
  }
  const Clock::time_point served = Clock::now();
  std::printf("one dialog of 20 sizes of a 222-byte JPEG claiming 5600 x 5600: ");
  if (!typing) {
    std::this_thread::sleep_for(300ms);
    const std::optional<double> end = endOf(program, server, patience);
    std::printf("SIGTERM 0.3 s after it came ended the program in %s\n", floodSeconds(end, patience).c_str());
    return;
  }
  std::optional<double> answer;
  Clock::time_point nextKey = served;
  while (!answer && secondsSince(served) < static_cast<double>(patience.count()) && program.running()) {
    if (server.received("\n<c>z")) answer = secondsSince(served);
    if (Clock::now() >= nextKey) {
      player.type("z\n");
      nextKey = Clock::now() + 200ms;
    }
    std::this_thread::sleep_for(2ms);
  }
  // Idle once decoded: under a twentieth of a core over half a second.
  std::optional<double> idle;
  for (std::optional<double> before = cpuSeconds(program.pid());
       !idle && before && secondsSince(served) < static_cast<double>(patience.count());) {
    std::this_thread::sleep_for(500ms);
    const std::optional<double> after = cpuSeconds(program.pid());
    if (after && *after - *before < 0.025) idle = secondsSince(served) - 0.5;
    before = after;
  }
  const std::optional<Memory> memory = memoryOf(program.pid());
  const std::optional<double> end = endOf(program, server, patience);
  std::printf(
      "a command typed as it came arrived after %s, the program idled again after %s with at most %ld MB, "
      "and SIGTERM then ended it in %s\n",
      floodSeconds(answer, patience).c_str(), floodSeconds(idle, patience).c_str(), memory ? memory->peak : -1L,
      floodSeconds(end, patience).c_str());
}

void paddedPicture(e2e::XWindows& x, const std::string& programPath, std::chrono::seconds patience) {
  const ProgramHome home;
  const std::string images = home.path() + "/portal/images/tfcontent";
  std::filesystem::create_directories(images);
  // One file a dialog, its one pixel of a colour of its own, to be seen on the screen.
  const std::uint32_t colours[] = {0x20d040, 0xd04020, 0x4020d0};
  for (int d = 1; d <= 3; ++d)
    std::ofstream(images + "/fat" + std::to_string(d) + ".bmp", std::ios::binary)
        << test::paddedBmp(colours[d - 1], 32'000'000);
  const std::string log = home.path() + "/portal.log";
  const Portal portal(home.path() + "/portal", log);
  e2e::LoopbackServer server;
  e2e::ChildProcess program(programPath, withPortal(home.programOptions(server.port()), portal));
  if (!greeted(server, program, patience)) {
    home.report("no greeting from the program");
    return;
  }
  std::printf("three dialogs of 20 sizes each of a 1 x 1 BMP padded to 32 MB:");
  for (int d = 1; d <= 3; ++d) {
    const std::string name = "fat" + std::to_string(d);
    server.send(e2e::twentySizesOf(name + ".bmp", name, name, 1 + 20 * d) + "\r\n");
    const Clock::time_point sent = Clock::now();
    const bool shown = waitFor(
        [&] {
          return !program.running() || (fileText(log).find("GET /images/tfcontent/" + name) != std::string::npos &&
                                        x.showsColor(x.screen(), colours[d - 1], 8));
        },
        patience);
    const std::optional<Memory> memory = memoryOf(program.pid());
    if (!memory) {
      home.report(" the program has gone");
      return;
    }
    std::printf(" %d: %s in %.2f s, %ld MB (at most %ld MB);", d, shown ? "shown" : "not shown", secondsSince(sent),
                memory->now, memory->peak);
    std::fflush(stdout);
  }
  const std::optional<double> end = endOf(program, server, patience);
  std::printf(" ended in %s\n", floodSeconds(end, patience).c_str());
}

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_dialog_pictures: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  const std::string programPath = floodProgram(KESTRANE_PROGRAM);
  const std::chrono::seconds patience = floodPatience();
  std::printf("dialog pictures of %s\n", programPath.c_str());
  std::fflush(stdout);
  largePicture(x, programPath, patience, true);
  std::fflush(stdout);
  largePicture(x, programPath, patience, false);
  std::fflush(stdout);
  paddedPicture(x, programPath, patience);
  return 0;
}
