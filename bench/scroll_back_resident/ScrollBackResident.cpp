// Starts the real program with a scroll-back of 100,000 lines in the player's settings and a
// server on loopback that fills the story with that many lines, and then with as many again, which
// trim all the first ones. Two kinds of lines: plain text of 55 characters, and typical game text
// (about 55 characters, every seventh bold, every fifth with an object link, as bench/burst sends). Reports the growth
// of the program's resident memory (VmRSS, and its anonymous, file and shared parts) over the lines stored, from before
// the first line (once the program has settled) to the full scroll-back and to the refilled one, what the refill itself
// added, and the mappings that grew most. Target: at most 150 bytes a stored line once refilled. Report only: nothing
// here fails on a figure. Run it on a desktop: scripts/on-desktop.sh
// build/bench/scroll_back_resident/bench_scroll_back_resident (KESTRANE_BENCH_LINES the scroll-back and the lines of
// each fill, KESTRANE_BENCH_ROUNDS the rounds, KESTRANE_BENCH_PROGRAM another build of the program).
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/GameWords.h"
#include "bench/support/ProgramClock.h"
#include "bench/support/ProgramHome.h"
#include "bench/support/SettledProgram.h"
#include "bench/support/Spread.h"
#include "e2e/support/ChildProcess.h"
#include "e2e/support/LoopbackServer.h"
#include "e2e/support/XWindows.h"

namespace {

using kestrane::bench::kGameWords;
using kestrane::bench::waitFor;
using namespace std::chrono_literals;

// count lines, each ending in CR LF, then the tag that sets the main window's title: plain text of
// 55 characters, or game text.
std::string fill(std::mt19937& random, bool plain, int count, const std::string& title) {
  std::string lines;
  lines.reserve(static_cast<std::size_t>(count) * 70);
  for (int i = 0; i < count; ++i) {
    if (plain) {
      std::string line = "The lantern gleams quietly over line " + std::to_string(random() % 100000) + " of the market";
      line.resize(55, '.');
      lines += line + "\r\n";
      continue;
    }
    std::string line;
    const std::size_t length = 50 + random() % 11;
    std::size_t shown = 0;
    for (int w = 0; shown < length; ++w) {
      const std::string word = kGameWords[random() % std::size(kGameWords)];
      if (shown > 0) {
        line += ' ';
        ++shown;
      }
      line += w == 3 && i % 5 == 0 ? "<a exist=\"4711\" noun=\"" + word + "\">" + word + "</a>" : word;
      shown += word.size();
    }
    if (i % 7 == 0) line = "<pushBold/>" + line + "<popBold/>";
    lines += line + "\r\n";
  }
  return lines + "<app char=\"Bench\" title=\"" + title + "\"/>\r\n";
}

// The process's resident kilobytes of that /proc status field ("VmRSS:", "RssAnon:").
std::optional<long> residentKilobytes(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) != 0) continue;
    long kilobytes = 0;
    if (std::istringstream(line.substr(field.size())) >> kilobytes) return kilobytes;
  }
  return std::nullopt;
}

// The parts of the resident memory, in kilobytes: all of it, and its anonymous, file and shared parts.
constexpr const char* kParts[] = {"VmRSS:", "RssAnon:", "RssFile:", "RssShmem:"};
constexpr std::size_t kPartCount = std::size(kParts);
using Resident = std::array<long, kPartCount>;

std::optional<Resident> residentOf(pid_t pid) {
  Resident resident{};
  for (std::size_t i = 0; i < kPartCount; ++i) {
    const auto kilobytes = residentKilobytes(pid, kParts[i]);
    if (!kilobytes) return std::nullopt;
    resident[i] = *kilobytes;
  }
  return resident;
}

// Resident kilobytes of each mapping of the process, by its name ("[heap]", a library's path;
// anonymous mappings as "[anonymous]").
std::map<std::string, long> residentByMapping(pid_t pid) {
  std::map<std::string, long> kilobytes;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string name = "[anonymous]";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Rss:", 0) == 0) {
      long rss = 0;
      if (std::istringstream(line.substr(4)) >> rss) kilobytes[name] += rss;
      continue;
    }
    // A mapping's first line: address range, permissions, offset, device, inode, and its name.
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode;
    if (!(fields >> range >> permissions >> offset >> device >> inode) || range.find('-') == std::string::npos)
      continue;
    std::getline(fields >> std::ws, name);
    if (name.empty()) name = "[anonymous]";
  }
  return kilobytes;
}

// The mappings that grew most between two readings: "[heap] +12040 kB, /usr/lib/libfoo.so +800 kB".
std::string grownMappings(const std::map<std::string, long>& from, const std::map<std::string, long>& to) {
  std::vector<std::pair<long, std::string>> grown;
  for (const auto& [name, kilobytes] : to) {
    const auto before = from.find(name);
    const long growth = kilobytes - (before == from.end() ? 0 : before->second);
    if (growth > 0) grown.emplace_back(growth, name);
  }
  std::sort(grown.rbegin(), grown.rend());
  std::string out;
  for (std::size_t i = 0; i < grown.size() && i < 8; ++i)
    out += (i > 0 ? ", " : "") + grown[i].second + " +" + std::to_string(grown[i].first) + " kB";
  return out;
}

// Bytes a stored line between two readings, for each part.
using PerLine = std::array<double, kPartCount>;

PerLine perLine(const Resident& from, const Resident& to, int lines) {
  PerLine bytes{};
  for (std::size_t i = 0; i < kPartCount; ++i) bytes[i] = static_cast<double>(to[i] - from[i]) * 1024 / lines;
  return bytes;
}

// "212 (anonymous 190, file 20, shared 2)"
std::string parts(const PerLine& bytes) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0f (anonymous %.0f, file %.0f, shared %.0f)", bytes[0], bytes[1], bytes[2],
                bytes[3]);
  return text;
}

struct Round {
  PerLine filled;     // from before the first line to the full scroll-back
  PerLine refilled;   // from before the first line to the scroll-back filled again
  PerLine refill;     // what filling it again added
  std::string grown;  // the mappings that grew most from before the first line to the refill
};

std::optional<Round> runProgram(kestrane::e2e::XWindows& x, const std::string& programPath, bool plain, int lines,
                                std::chrono::seconds patience) {
  const kestrane::bench::ProgramHome home;
  if (!home.made()) return std::nullopt;
  {
    const std::filesystem::path folder = std::filesystem::path(home.path()) / "config/kestrane/BENCH";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bench.xml", std::ios::binary)
        << "<settings><options><o id=\"scrollBackSize\" value=\"" << lines << "\"/></options></settings>";
  }
  kestrane::e2e::LoopbackServer server;
  kestrane::e2e::ChildProcess program(programPath, home.programOptions(server.port()));
  const auto shows = [&](const std::string& title) {
    return waitFor([&] { return x.findWindow(title).has_value() || !program.running(); }, patience) &&
           program.running();
  };
  if (!waitFor([&] { return server.received("/XML") || !program.running(); }, 20s) || !server.received("/XML")) {
    home.report("no greeting from the program");
    return std::nullopt;
  }
  std::mt19937 random(4711u);
  // The player's settings, then a few lines shown and painted, so that what the first lines make
  // once (fonts, measured characters, the story's buffers) is there before the first reading.
  server.send("<mode id=\"GAME\"/>\r\n<playerID id=\"bench\"/><settingsInfo instance=\"BENCH\" crc=\"0\"/>\r\n" +
              fill(random, plain, 1000, "Bench Ready"));
  std::optional<Round> round;
  std::optional<Resident> ready, filled, refilled;
  std::map<std::string, long> readyMappings;
  // The first reading waits until the program has settled (its splash gone, its window drawn):
  // what that first paint loads (the skin's fonts and pictures, the drawing's shared memory) is
  // not the lines'.
  if (!shows("Bench Ready") || !kestrane::bench::waitUntilSettled(home, program.pid(), patience) ||
      !(ready = residentOf(program.pid()))) {
    home.report("the program did not get ready");
  } else {
    readyMappings = residentByMapping(program.pid());
    server.send(fill(random, plain, lines, "Filled"));
    if (!shows("Filled") || !(filled = residentOf(program.pid()))) {
      home.report("the program did not show the first fill");
    } else {
      server.send(fill(random, plain, lines, "Refilled"));
      if (!shows("Refilled") || !(refilled = residentOf(program.pid())))
        home.report("the program did not show the second fill");
      else
        round =
            Round{perLine(*ready, *filled, lines), perLine(*ready, *refilled, lines),
                  perLine(*filled, *refilled, lines), grownMappings(readyMappings, residentByMapping(program.pid()))};
    }
  }
  program.terminate();
  if (!waitFor([&] { return !program.running(); }, 10s)) std::fprintf(stderr, "the program did not end\n");
  return round;
}

std::string bytes(const std::vector<double>& values) {
  return kestrane::bench::spread(values, "min %5.0f  median %5.0f  max %5.0f", "not seen");
}

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_scroll_back_resident: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  int lines = 100000;
  if (const char* given = std::getenv("KESTRANE_BENCH_LINES"); given != nullptr && std::atoi(given) > 0)
    lines = std::atoi(given);
  int rounds = 3;
  if (const char* given = std::getenv("KESTRANE_BENCH_ROUNDS"); given != nullptr && std::atoi(given) > 0)
    rounds = std::atoi(given);
  const char* chosenProgram = std::getenv("KESTRANE_BENCH_PROGRAM");
  const std::string programPath = chosenProgram != nullptr ? chosenProgram : KESTRANE_PROGRAM;
  std::printf(
      "a scroll-back of %d lines in %s, filled and filled again (target: at most 150 bytes resident a "
      "stored line once refilled)\n",
      lines, programPath.c_str());
  std::fflush(stdout);

  std::map<std::string, std::vector<double>> figures;
  for (int r = 1; r <= rounds; ++r) {
    for (const char* kind : {"plain", "game"}) {
      const std::optional<Round> round = runProgram(x, programPath, kind == std::string("plain"), lines, 120s);
      if (!round) {
        std::printf("round %d %-5s no figures\n", r, kind);
        continue;
      }
      std::printf("round %d %-5s bytes a stored line: filled %s; refilled %s; the refill added %s\n", r, kind,
                  parts(round->filled).c_str(), parts(round->refilled).c_str(), parts(round->refill).c_str());
      std::printf("        grown most: %s\n", round->grown.c_str());
      std::fflush(stdout);
      const std::string name = kind;
      figures[name + ", filled"].push_back(round->filled[0]);
      figures[name + ", refilled"].push_back(round->refilled[0]);
      figures[name + ", refilled, anonymous"].push_back(round->refilled[1]);
      figures[name + ", the refill"].push_back(round->refill[0]);
    }
  }
  std::printf("resident bytes a stored line:\n");
  for (const auto& [name, values] : figures) std::printf("  %-26s %s\n", name.c_str(), bytes(values).c_str());
  return 0;
}
