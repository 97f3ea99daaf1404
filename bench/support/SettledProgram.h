#pragma once
// Waiting, from a bench, until the real program has settled as a player finds it: the splash has
// gone and the command line has kept its place for a few of the program's own window reports, so
// that what the bench times is not the program's first paint of its whole window.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "bench/support/ProgramClock.h"
#include "bench/support/ProgramHome.h"
#include "e2e/support/ReportedWindows.h"
#include "e2e/support/SignalMask.h"
#include "kestrane/app/wx/WindowReport.h"

namespace kestrane::bench {

// The signal the program has taken for its report: today's, or SIGUSR1 in builds from before the
// report moved off it, so that a bench can run such a build beside today's (sent to a program that
// has not taken it, either signal would end it); none while it has taken neither.
inline std::optional<int> reportSignal(pid_t program) {
  for (const int signal : {WindowReport::signal(), SIGUSR1})
    if (e2e::inSignalMask(program, "SigCgt", signal)) return signal;
  return std::nullopt;
}

// The program's report of its windows, asked for with its report signal; none when it does not come.
inline std::optional<e2e::ReportedWindows> windowReport(const ProgramHome& home, pid_t program,
                                                        std::chrono::seconds patience) {
  const std::string path = home.windowReport();
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::optional<int> signal;
  if (!waitFor([&] { return (signal = reportSignal(program)).has_value(); }, patience)) return std::nullopt;
  if (::kill(program, *signal) != 0) return std::nullopt;
  // The program renames a whole report into place: once the file is there, it is complete.
  if (!waitFor([&] { return std::filesystem::exists(path); }, patience)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return e2e::ReportedWindows::parse(text.str());
}

// Whether the program settled within the patience: no splash shown, and the command line
// ("MainInput") in the same place in three reports a tenth of a second apart.
inline bool waitUntilSettled(const ProgramHome& home, pid_t program, std::chrono::seconds patience) {
  using namespace std::chrono_literals;
  const Clock::time_point start = Clock::now();
  e2e::ScreenBox last;
  int same = -1;  // reports that showed the command line where the one before did; -1: none yet
  while (Clock::now() - start < patience) {
    const auto report = windowReport(home, program, patience);
    if (!report) return false;
    const e2e::ReportedWindow* splash = report->window("Splash");
    const e2e::ReportedWindow* line = report->window("MainInput");
    if ((splash == nullptr || !splash->shown) && line != nullptr && line->shown) {
      same = same >= 0 && last == line->rect ? same + 1 : 0;
      last = line->rect;
      if (same >= 3) return true;
    } else {
      same = -1;
    }
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

}  // namespace kestrane::bench
