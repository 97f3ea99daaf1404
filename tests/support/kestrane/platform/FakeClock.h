#pragma once
// Test double for the clock and the timers: time stands still until the test advances it, and
// advancing fires every timer that falls due, in time order, each as often as it falls due.
#include <map>

#include "kestrane/platform/Clock.h"

namespace kestrane::platform {

class FakeClock : public Clock, public TimerService {
 public:
  explicit FakeClock(std::int64_t startTick = 1000, std::int64_t startEpoch = 1700000000000);

  std::int64_t tickMillis() const override { return tick_; }
  std::int64_t epochMillis() const override { return epoch_ + (tick_ - startTick_); }

  TimerId startTimer(std::int64_t intervalMillis, std::function<void()> callback) override;
  void stopTimer(TimerId id) override;

  // Moves time forward by millis, firing what falls due on the way.
  void advance(std::int64_t millis);
  bool isRunning(TimerId id) const { return timers_.count(id) != 0; }
  std::size_t runningTimers() const { return timers_.size(); }

 private:
  struct Timer {
    std::int64_t interval;
    std::int64_t due;
    std::function<void()> callback;
  };
  std::int64_t startTick_;
  std::int64_t tick_;
  std::int64_t epoch_;
  TimerId nextId_ = 1;
  std::map<TimerId, Timer> timers_;
};

}  // namespace kestrane::platform
