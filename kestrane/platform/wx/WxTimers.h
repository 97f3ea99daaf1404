#pragma once
// Timers on wx's event loop (they fire on the UI thread), with the system clock's time.
#include <map>
#include <memory>
#include <vector>

#include "kestrane/platform/Clock.h"

class wxTimer;

namespace kestrane::platform {

class WxTimers : public SystemClock, public TimerService {
 public:
  WxTimers();
  ~WxTimers() override;
  TimerId startTimer(std::int64_t intervalMillis, std::function<void()> callback) override;
  void stopTimer(TimerId id) override;

 private:
  class Timer;
  TimerId nextId_ = 1;
  std::map<TimerId, std::unique_ptr<Timer>> timers_;
  // A timer stopped from inside a callback (maybe its own) is deleted once no callback runs.
  int firing_ = 0;
  std::vector<std::unique_ptr<Timer>> stopped_;
};

}  // namespace kestrane::platform
