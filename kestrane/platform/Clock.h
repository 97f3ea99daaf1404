#pragma once
// Time, and timers that fire on the UI thread. Tick milliseconds run monotonically from an
// arbitrary start (what the client measures intervals with); epoch milliseconds are wall-clock
// time since 1970.
#include <cstdint>
#include <functional>

namespace kestrane::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t tickMillis() const = 0;
  virtual std::int64_t epochMillis() const = 0;
};

// Repeating timers: a timer fires every interval until it is stopped. A callback may start and
// stop timers, its own included. Id 0 is never a timer.
class TimerService {
 public:
  using TimerId = std::uint64_t;
  virtual ~TimerService() = default;
  virtual TimerId startTimer(std::int64_t intervalMillis, std::function<void()> callback) = 0;
  virtual void stopTimer(TimerId id) = 0;
  // Calls back once, when the event loop has nothing more pressing to do: input, paints and due
  // timers go first. By default a one-shot timer of the shortest interval.
  virtual void callWhenIdle(std::function<void()> callback);
};

// The headless default: timers are given ids but never fire, as nothing runs an event loop. The
// program installs the toolkit's timers, tests a FakeClock.
class NoTimers : public TimerService {
 public:
  TimerId startTimer(std::int64_t intervalMillis, std::function<void()> callback) override;
  void stopTimer(TimerId id) override;

 private:
  TimerId last_ = 0;
};

// The system's clocks (std::chrono's steady and system clocks).
class SystemClock : public Clock {
 public:
  std::int64_t tickMillis() const override;
  std::int64_t epochMillis() const override;
};

}  // namespace kestrane::platform
