#pragma once
// A stand-in "xdg-open" for tests of what the program hands the desktop's opener: a folder of the
// test's own goes first in PATH (or is all of PATH, so that no opener of the machine is found),
// and the stand-in put there writes down its arguments, one a line, then "end".
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace kestrane::platform {

class StandInOpener {
 public:
  enum class Path { First, Only };

  StandInOpener(const std::string& name, Path path)
      : folder_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    const char* old = std::getenv("PATH");
    savedPath_ = old != nullptr ? old : "";
    const std::string mine = folder_.string();
    ::setenv("PATH", (path == Path::Only ? mine : mine + ":" + savedPath_).c_str(), 1);
  }
  ~StandInOpener() {
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  StandInOpener(const StandInOpener&) = delete;
  StandInOpener& operator=(const StandInOpener&) = delete;

  // Puts the stand-in in place (the shell's builtins and /bin/mv only: PATH may hold nothing else);
  // it ends with that status (xdg-open's 3: no application for the file).
  void install(int status = 0) {
    const std::filesystem::path opener = folder_ / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record()
                          << ".part\"\necho end >> \"" << record() << ".part\"\n/bin/mv \"" << record() << ".part\" \""
                          << record() << "\"\nexit " << status << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }

  // What the stand-in wrote, once it has (it runs on its own); empty when it never did.
  std::string opened() const {
    for (int i = 0; i < 500 && !std::filesystem::exists(record()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string record() const { return (folder_ / "opened").string(); }

  std::filesystem::path folder_;
  std::string savedPath_;
};

}  // namespace kestrane::platform
