#pragma once
// A fresh home folder for one run of the real program from a bench, removed with all in it when
// it goes: the program's start in it (its XDG folders there, its error output in a file), against
// a game server on a loopback port.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "e2e/support/ChildProcess.h"

namespace kestrane::bench {

class ProgramHome {
 public:
  ProgramHome() : path_((std::filesystem::temp_directory_path() / "kestrane-bench-XXXXXX").string()) {
    if (::mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ~ProgramHome() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // The program's start with the portal's switches for a server at that loopback port.
  e2e::ChildProcess::Options programOptions(int port) const {
    e2e::ChildProcess::Options options;
    options.arguments = {"/GBENCH/H127.0.0.1/P" + std::to_string(port) + "/Kbench-key"};
    options.environment = {{"HOME", path_},
                           {"XDG_CONFIG_HOME", path_ + "/config"},
                           {"XDG_DATA_HOME", path_ + "/data"},
                           {"KESTRANE_WINDOW_REPORT", windowReport()},
                           {"NO_AT_BRIDGE", "1"}};
    options.outputFile = "/dev/null";
    options.errorFile = errorFile();
    return options;
  }

  // Where the program writes the report of its windows when it is sent its report signal.
  std::string windowReport() const { return path_ + "/windows.txt"; }

  // Says what went wrong on standard error, with what the program wrote there.
  void report(const char* what) const {
    std::fprintf(stderr, "%s; it wrote:\n", what);
    std::ifstream errors(errorFile());
    for (std::string line; std::getline(errors, line);) std::fprintf(stderr, "  %s\n", line.c_str());
  }

 private:
  std::string errorFile() const { return path_ + "/errors.txt"; }

  std::string path_;
};

}  // namespace kestrane::bench
