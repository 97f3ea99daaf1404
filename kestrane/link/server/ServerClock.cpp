/*
 * Computes the time on demand from the last set value and the ticks elapsed since.
 */
#include "kestrane/link/server/ServerClock.h"

#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

std::int64_t tickNow() { return platform::Services::instance().clock().tickMillis(); }

}  // namespace

ServerClock& ServerClock::instance() { return obtain(); }

void ServerClock::set(std::int32_t seconds) {
  seconds_ = seconds;
  tickAtSet_ = tickNow();
  isSet_ = true;
  stopped_ = false;
}

void ServerClock::stop() {
  if (!isSet_ || stopped_) return;
  // Must come before stopped_ is set: now() would then return the old seconds_, losing the elapsed
  // time.
  seconds_ = static_cast<std::int32_t>(now());
  stopped_ = true;
}

std::int64_t ServerClock::now() const {
  if (!isSet_) return -1;
  if (stopped_) return seconds_;
  return seconds_ + (tickNow() - tickAtSet_) / 1000;
}

std::int64_t ServerClock::msToNextSecond() const {
  if (!isSet_ || stopped_) return 1000;
  // 2300 ms after set this gives 700; on an exact second 1000, not 0.
  return 1000 - (tickNow() - tickAtSet_) % 1000;
}

}  // namespace kestrane
