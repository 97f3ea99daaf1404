/*
 * Builds the one-shot idle call from a repeating timer that stops itself, and reads both clocks
 * through std::chrono.
 */
#include "kestrane/platform/Clock.h"

#include <chrono>
#include <memory>

namespace kestrane::platform {

void TimerService::callWhenIdle(std::function<void()> callback) {
  // The id exists only once startTimer returns, so the callback reads it through shared storage.
  auto id = std::make_shared<TimerId>(0);
  *id = startTimer(0, [this, id, callback = std::move(callback)] {
    // Stopping the timer may free this lambda: what it needs is taken first.
    const TimerId mine = *id;
    const std::function<void()> call = callback;
    // Stopped before the call, so a callback that runs an event loop is not entered again.
    stopTimer(mine);
    call();
  });
}

TimerService::TimerId NoTimers::startTimer(std::int64_t /*intervalMillis*/, std::function<void()> /*callback*/) {
  // Counts from 1, which keeps 0 free.
  return ++last_;
}

void NoTimers::stopTimer(TimerId /*id*/) {}

std::int64_t SystemClock::tickMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::epochMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kestrane::platform
