#include "support/kestrane/platform/FakeClock.h"

namespace kestrane::platform {

FakeClock::FakeClock(std::int64_t startTick, std::int64_t startEpoch)
    : startTick_(startTick), tick_(startTick), epoch_(startEpoch) {}

TimerService::TimerId FakeClock::startTimer(std::int64_t intervalMillis, std::function<void()> callback) {
  // A zero interval would fire without end inside one advance.
  if (intervalMillis < 1) intervalMillis = 1;
  TimerId id = nextId_++;
  timers_[id] = Timer{intervalMillis, tick_ + intervalMillis, std::move(callback)};
  return id;
}

void FakeClock::stopTimer(TimerId id) { timers_.erase(id); }

void FakeClock::advance(std::int64_t millis) {
  const std::int64_t end = tick_ + millis;
  for (;;) {
    // The earliest due timer; ties go to the older timer.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == timers_.end()) break;
    tick_ = next->second.due;
    next->second.due += next->second.interval;
    // The callback may stop or start timers, so it runs from a copy.
    auto callback = next->second.callback;
    callback();
  }
  tick_ = end;
}

}  // namespace kestrane::platform
