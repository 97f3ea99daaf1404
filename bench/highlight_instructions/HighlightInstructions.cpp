// The instructions a line costs (callgrind's count of instructions run) with the player's 1,000
// highlights, the burst bench's lines and highlights: TinTin++ under callgrind, connected to a
// server on loopback that runs natively, and this program's line pipeline headless (the link,
// the highlight pass and the story window, as the ingest bench runs them), with and without the
// highlights. Each runs two bursts of different sizes: the difference of their counts over the
// difference of their lines leaves start-up, script and settings loading and the ending out. Both
// bursts are longer than the scroll-back, so every line counted also trims one. The goal: TinTin++
// costs at least 177 times ours a line. Report only; without valgrind nothing is measured,
// without TinTin++ only ours. Needs no desktop, and takes a few minutes:
//   taskset -c 0-5 build/bench/highlight_instructions/bench_highlight_instructions
// (KESTRANE_BENCH_LINES "2000 6000" the two burst sizes; the counts of each run stay in a folder
// named at the end, for callgrind_annotate).
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/BurstLines.h"
#include "bench/support/TinTinRun.h"
#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Services.h"

extern char** environ;

namespace {

using kestrane::bench::BurstHighlight;

// The highlights as the settings file's entries fill the table: the words match inside words and
// in any case, the names whole and as written; both coloured, with an empty background.
void addHighlights(kestrane::HighlightTable& table, const std::vector<BurstHighlight>& named) {
  for (const BurstHighlight& h : named) {
    table.add(h.text, std::string("#FFC000"), std::string(), std::nullopt,
              h.name ? kestrane::HighlightEntry::kNameEntry
                     : kestrane::HighlightEntry::kIgnoreCase | kestrane::HighlightEntry::kMatchPartial);
  }
}

// What callgrind counts of the headless run: the burst handed to the link in reads of 8 KiB. Kept
// out of line, so that callgrind finds it by its name; the making of the lines is not counted.
[[gnu::noinline]] void feedTheLink(kestrane::ServerInterface& link, const std::string& bytes) {
  constexpr std::size_t kChunk = 8192;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk)
    link.dataReceived(bytes.data() + at, std::min(kChunk, bytes.size() - at));
}

// The headless run: a burst of count lines into the story window, as the program installs the
// pieces.
int feedHeadless(int count, bool withHighlights) {
  kestrane::platform::Services::instance().install(
      std::shared_ptr<kestrane::platform::TimerService>(std::make_shared<kestrane::platform::NoTimers>()));
  kestrane::AutomationInstallation automation;
  kestrane::Settings::instance();
  const std::vector<BurstHighlight> named = kestrane::bench::burstHighlights();
  if (withHighlights) addHighlights(automation.highlights(), named);
  const std::string bytes = kestrane::bench::burstLines(count, named, false);
  {
    kestrane::StreamWindowsInstallation streams;
    kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
    link.reset();
    link.setMarkupMode(true);
    kestrane::ScrollTextWindow* story = kestrane::createStoryWindow();
    story->resizeTo(640, 320);
    feedTheLink(link, bytes);
    if (story->view().firstLineSequence() + story->view().lineCount() < static_cast<std::size_t>(count)) {
      std::fprintf(stderr, "the story laid out fewer lines than the burst's %d\n", count);
      return 1;
    }
    kestrane::StreamRegistry::destroyInstance();
  }
  return 0;
}

// The first of these on the PATH that can be run.
std::optional<std::string> onPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string file = folder + "/" + name;
    if (!folder.empty() && ::access(file.c_str(), X_OK) == 0) return file;
  }
  return std::nullopt;
}

// The total instructions of a callgrind output file.
std::optional<double> instructionsIn(const std::string& file) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    for (const char* key : {"summary: ", "totals: "}) {
      if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::strlen(key), nullptr);
    }
  }
  return std::nullopt;
}

std::vector<std::string> callgrindWords(const std::string& valgrind, const std::string& out) {
  return {valgrind, "--tool=callgrind", "--callgrind-out-file=" + out, "--log-file=" + out + ".log"};
}

// Ours is counted only while the link is fed.
std::vector<std::string> oursCallgrindWords(const std::string& valgrind, const std::string& out) {
  std::vector<std::string> words = callgrindWords(valgrind, out);
  words.insert(words.end(), {"--collect-atstart=no", "--toggle-collect=*feedTheLink*"});
  return words;
}

// Ours under callgrind: this program again, headless; its instructions, none if it failed.
std::optional<double> oursCounted(const std::string& valgrind, const std::string& out, int count, bool withHighlights) {
  // This program's file: valgrind runs what it is given in a process of its own.
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return std::nullopt;
  std::vector<std::string> words = oursCallgrindWords(valgrind, out);
  words.insert(words.end(), {std::string(self, static_cast<std::size_t>(length)), "--headless", std::to_string(count),
                             withHighlights ? "highlights" : "plain"});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the headless run of %d lines failed (see %s.log)\n", count, out.c_str());
    return std::nullopt;
  }
  return instructionsIn(out);
}

std::optional<double> tinTinCounted(const std::string& valgrind, const std::string& out, int count) {
  const std::vector<BurstHighlight> named = kestrane::bench::burstHighlights();
  const kestrane::bench::TinTinRun run =
      kestrane::bench::runTinTin(kestrane::bench::burstLines(count, named, false), named, std::chrono::seconds(1800),
                                 callgrindWords(valgrind, out));
  if (!run.endedItself) {
    std::fprintf(stderr, "TinTin++ under callgrind did not end by itself after %d lines (see %s.log)\n", count,
                 out.c_str());
    return std::nullopt;
  }
  return instructionsIn(out);
}

struct PerLine {
  std::optional<double> small, large;
  std::optional<double> perLine;
};

// Counts at both sizes and the instructions a line between them.
PerLine measure(const char* what, int small, int large, const std::function<std::optional<double>(int)>& count) {
  PerLine m;
  m.small = count(small);
  m.large = count(large);
  if (m.small && m.large) m.perLine = (*m.large - *m.small) / static_cast<double>(large - small);
  std::printf("%-32s %6d lines %15.0f Ir, %6d lines %15.0f Ir: ", what, small, m.small.value_or(0), large,
              m.large.value_or(0));
  if (m.perLine)
    std::printf("%10.0f Ir a line\n", *m.perLine);
  else
    std::printf("not measured\n");
  std::fflush(stdout);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--headless")
    return feedHeadless(std::max(1, std::atoi(argv[2])), std::string_view(argv[3]) == "highlights");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::optional<std::string> valgrind = onPath("valgrind");
  if (!valgrind) {
    std::printf("valgrind is not installed: nothing is measured\n");
    return 0;
  }
  int small = 2000, large = 6000;
  if (const char* given = std::getenv("KESTRANE_BENCH_LINES")) {
    std::istringstream in(given);
    int a = 0, b = 0;
    if (in >> a >> b && a > 0 && b > a) small = a, large = b;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "kestrane-instructions-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "no folder for callgrind's counts\n");
    return 1;
  }
  const auto out = [&](const char* who, int count) { return folder + "/" + who + "." + std::to_string(count); };
  std::printf(
      "instructions a burst line costs, %d highlights, bursts of %d and %d lines (goal: TinTin++ / ours >= 177)\n",
      kestrane::bench::kBurstHighlights, small, large);
  const PerLine plain = measure("ours headless, no highlights", small, large,
                                [&](int n) { return oursCounted(*valgrind, out("plain", n), n, false); });
  const PerLine ours = measure("ours headless, highlights", small, large,
                               [&](int n) { return oursCounted(*valgrind, out("highlights", n), n, true); });
  if (plain.perLine && ours.perLine)
    std::printf("the highlights' share of ours: %.0f Ir a line\n", *ours.perLine - *plain.perLine);
  if (::access(kestrane::bench::kTinTin, X_OK) != 0) {
    std::printf("TinTin++ is not installed (%s): no ratio\n", kestrane::bench::kTinTin);
  } else {
    const PerLine tinTin = measure("TinTin++, highlights", small, large,
                                   [&](int n) { return tinTinCounted(*valgrind, out("tintin", n), n); });
    if (tinTin.perLine && ours.perLine)
      std::printf("TinTin++ / ours: %.0f x (goal: at least 177 x)\n", *tinTin.perLine / *ours.perLine);
  }
  std::printf("callgrind's counts: %s\n", folder.c_str());
  return 0;
}
