#pragma once
// Test double for ending and restarting the process: records what was asked and returns (a
// restart fails); onRestart sees the moment the program would start again.
#include <functional>
#include <vector>

#include "kestrane/platform/ProcessControl.h"

namespace kestrane::platform {

class RecordingProcessControl : public ProcessControl {
 public:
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
  std::vector<int> exitCodes_;
  int restarts_ = 0;
};

}  // namespace kestrane::platform
