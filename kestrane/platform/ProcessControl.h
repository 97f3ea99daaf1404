#pragma once
// The client's own process: where its program file is, ending it and restarting it.
#include <string>
#include <vector>

namespace kestrane::platform {

class ProcessControl {
 public:
  virtual ~ProcessControl() = default;
  // The program's own file, an absolute path with every link resolved; empty when unknown. The
  // files shipped with the program are found from here.
  virtual std::string programFile() const = 0;
  // Ends the process with the exit code at once; the real one never returns.
  virtual void exit(int code) = 0;
  // Starts the program again in this process with its original arguments; returns only when
  // that failed (with false).
  virtual bool restart() = 0;
};

// The real one: /proc/self/exe, _Exit, and execv of /proc/self/exe with the argument vector of
// /proc/self/cmdline, so that every argument survives byte for byte (blanks and quotes too).
class SystemProcessControl : public ProcessControl {
 public:
  std::string programFile() const override;
  void exit(int code) override;
  bool restart() override;
  // The argument vector the program was started with.
  static std::vector<std::string> originalArguments();
};

}  // namespace kestrane::platform
