#include "kestrane/platform/Clock.h"

#include <chrono>

namespace kestrane::platform {

TimerService::TimerId NoTimers::startTimer(std::int64_t /*intervalMillis*/, std::function<void()> /*callback*/) {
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
