// Starts the real program against a server on loopback that sends, right after the greeting, N
// story pictures (a "resource" tag and a line each) whose bodies, served by a portal on loopback,
// are each a 2 x 2 BMP with some 32 MB of padding, and reports for 60 and 300 pictures: the
// program's memory at its peak and once the pictures have come (its resident size after a few
// quiet seconds), the most sockets and descriptors it held at once, and the time from the first
// line until the portal has been asked for the last picture and the program holds no more sockets
// than before. Report only: nothing here fails on a figure. Targets (60 pictures): under 800 MB at
// the peak and 400 MB after. Run it on a desktop with a window manager:
// scripts/on-desktop.sh build/bench/fat_pictures/bench_fat_pictures
// (KESTRANE_BENCH_PICTURES="60 300" chooses the counts, KESTRANE_BENCH_PATIENCE the seconds allowed,
// KESTRANE_BENCH_PROGRAM another build of the program).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/FloodedProgram.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace {

using namespace kestrane::bench;
using namespace std::chrono_literals;

struct Figures {
  long peakMb = 0;
  long afterMb = 0;
  int sockets = 0;  // most at once, beyond those before the pictures
  int descriptors = 0;
  std::optional<double> fetched;
};

// The program's resident memory now and at its peak, in kilobytes; none once it has gone.
std::optional<std::pair<long, long>> memoryOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  long now = 0;
  long peak = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key;
    long kilobytes = 0;
    fields >> key >> kilobytes;
    if (key == "VmRSS:") now = kilobytes;
    if (key == "VmHWM:") peak = kilobytes;
  }
  if (now == 0) return std::nullopt;
  return std::make_pair(now, peak);
}

// The process's descriptors, and of them the sockets.
std::pair<int, int> descriptorsOf(pid_t pid) {
  int all = 0;
  int sockets = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    ++all;
    if (std::filesystem::read_symlink(entry.path(), ec).string().starts_with("socket:")) ++sockets;
  }
  return {all, sockets};
}

int countOf(const std::string& text, const std::string& what) {
  int found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Figures run(const std::string& programPath, int pictures, std::chrono::seconds patience) {
  Figures figures;
  const ProgramHome home;
  if (!home.made()) return figures;
  const std::string art = home.path() + "/portal/pnx/BENCH-art";
  std::filesystem::create_directories(art);
  std::string body = kestrane::test::bmpBytes(2, 2, 24, 0, 16);
  body.resize((32u << 20) - 4096, '\0');
  std::ofstream(art + "/fat.jpg", std::ios::binary) << body;
  body = {};
  std::string flood;
  for (int i = 0; i < pictures; ++i) {
    const std::string name = "fat" + std::to_string(i);
    std::filesystem::create_symlink(art + "/fat.jpg", art + "/" + name + "_t.jpg");
    flood += "<resource picture=\"" + name + "\"/>\r\nA fat picture, number " + std::to_string(i) + ".\r\n";
  }

  kestrane::e2e::ChildProcess::Options portalOptions;
  portalOptions.arguments = {"-u",     "-m",        "http.server", "0",
                             "--bind", "127.0.0.1", "--directory", home.path() + "/portal"};
  portalOptions.errorFile = home.path() + "/portal.log";
  kestrane::e2e::ChildProcess portal("/usr/bin/python3", portalOptions);
  // "Serving HTTP on 127.0.0.1 port N (...)".
  const std::optional<std::string> serving = portal.readLine(20s);
  const std::size_t at = serving ? serving->find(" port ") : std::string::npos;
  if (at == std::string::npos) {
    home.report("no portal");
    return figures;
  }
  const std::string portalUrl = "http://127.0.0.1:" + std::to_string(std::stoi(serving->substr(at + 6))) + "/";

  kestrane::e2e::LoopbackServer server;
  kestrane::e2e::ChildProcess::Options options = home.programOptions(server.port());
  options.environment.emplace_back("KESTRANE_PORTAL_URL", portalUrl);
  kestrane::e2e::ChildProcess program(programPath, options);
  if (!waitFor([&] { return server.received("/XML") || !program.running(); }, 20s) || !program.running()) {
    home.report("no greeting from the program");
    return figures;
  }
  std::this_thread::sleep_for(2s);  // the start's own descriptors come and go
  const int socketsBefore = descriptorsOf(program.pid()).second;
  const Clock::time_point start = Clock::now();
  server.send(floodWithReadyTitle(flood));
  long peak = 0;
  long now = 0;
  Clock::time_point quietSince = Clock::now();
  long quietAt = 0;
  while (secondsSince(start) < static_cast<double>(patience.count()) && program.running()) {
    const auto memory = memoryOf(program.pid());
    if (!memory) break;
    now = memory->first;
    peak = memory->second;
    const auto [all, sockets] = descriptorsOf(program.pid());
    figures.descriptors = std::max(figures.descriptors, all);
    figures.sockets = std::max(figures.sockets, sockets - socketsBefore);
    const bool allAsked = countOf(fileText(home.path() + "/portal.log"), "GET /pnx/BENCH-art/fat") >= pictures;
    if (!figures.fetched && allAsked && sockets <= socketsBefore + 2) figures.fetched = secondsSince(start);
    // After: once all have come and the memory has kept within a megabyte for three seconds.
    if (std::abs(now - quietAt) > 1024) {
      quietAt = now;
      quietSince = Clock::now();
    }
    if (figures.fetched && secondsSince(quietSince) > 3) break;
    std::this_thread::sleep_for(10ms);
  }
  figures.peakMb = peak / 1024;
  figures.afterMb = now / 1024;
  program.terminate();
  const Clock::time_point ending = Clock::now();
  while (secondsSince(ending) < 30 && !program.waitForExit(10ms)) {
    if (server.received("\n<c>quit")) server.close();
  }
  return figures;
}

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_fat_pictures: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  const std::vector<int> counts = floodCounts("KESTRANE_BENCH_PICTURES", {60, 300});
  const std::chrono::seconds patience = floodPatience();
  const std::string programPath = floodProgram(KESTRANE_PROGRAM);
  std::printf("story pictures of 32 MB for %s (targets, 60 pictures: peak under 800 MB, after under 400 MB)\n",
              programPath.c_str());
  std::printf("%8s %10s %10s %10s %12s %14s\n", "pictures", "peak", "after", "sockets", "descriptors", "all came");
  std::fflush(stdout);
  for (const int count : counts) {
    const Figures f = run(programPath, count, patience);
    std::printf("%8d %7ld MB %7ld MB %10d %12d %14s\n", count, f.peakMb, f.afterMb, f.sockets, f.descriptors,
                floodSeconds(f.fetched, patience).c_str());
    std::fflush(stdout);
  }
  return 0;
}
