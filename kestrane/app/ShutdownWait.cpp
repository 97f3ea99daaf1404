/*
 * Sleeps and pumps in turn until the connection drops or time runs out, then adds the grace sleep.
 */
#include "kestrane/app/ShutdownWait.h"

namespace kestrane {

std::int64_t waitForServerToClose(bool connectionHeld, const ShutdownWaitSteps& steps) {
  std::int64_t waited = 0;
  const std::int64_t start = steps.clock ? steps.clock() : 0;
  const auto spent = [&] { return steps.clock ? steps.clock() - start : waited; };
  // If each pump takes 200 ms, the clock ends this after 10 rounds; without a clock it takes 30.
  while (steps.connected() && spent() < kShutdownMaxPumpMillis) {
    steps.sleep(kShutdownPollMillis);
    steps.pump();
    waited += kShutdownPollMillis;
  }
  if (connectionHeld) {
    steps.sleep(kShutdownGraceMillis);
    waited += kShutdownGraceMillis;
  }
  return waited;
}

}  // namespace kestrane
