#pragma once
// Test double for the process: a program file the test sets (none by default), and ending and
// restarting recorded as asked, returning (a restart fails); onRestart sees the moment the program
// would start again.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/platform/ProcessControl.h"

namespace kestrane::platform {

class RecordingProcessControl : public ProcessControl {
 public:
  std::string programFile() const override { return programFile_; }
  void setProgramFile(std::string path) { programFile_ = std::move(path); }
  void exit(int code) override { exitCodes_.push_back(code); }
  bool restart() override {
    ++restarts_;
    if (onRestart) onRestart();
    return false;
  }
  const std::vector<int>& exitCodes() const { return exitCodes_; }
  int restarts() const { return restarts_; }
  std::function<void()> onRestart;

 private:
  std::string programFile_;
  std::vector<int> exitCodes_;
  int restarts_ = 0;
};

}  // namespace kestrane::platform
