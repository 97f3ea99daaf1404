#pragma once
// The wait between the "quit" and the end of the main window: the connection is pumped every
// 100 ms while it is held, for at most 3000 ms, so that the server can close it; when a
// connection was held at the start of the shut-down, 1000 ms more follow. However the server
// behaves, the wait ends within 4000 ms and one pump: the 3000 ms are measured on the clock when
// there is one, since a pump that takes in a flood's lines takes time of its own.
#include <cstdint>
#include <functional>

namespace kestrane {

struct ShutdownWaitSteps {
  std::function<bool()> connected;
  std::function<void(std::int64_t millis)> sleep;
  std::function<void()> pump;
  // Milliseconds on a steady clock; without one, only the sleeps count.
  std::function<std::int64_t()> clock;
};

inline constexpr std::int64_t kShutdownPollMillis = 100;
inline constexpr std::int64_t kShutdownMaxPumpMillis = 3000;
inline constexpr std::int64_t kShutdownGraceMillis = 1000;

// Runs the wait; returns the milliseconds slept.
std::int64_t waitForServerToClose(bool connectionHeld, const ShutdownWaitSteps& steps);

}  // namespace kestrane
