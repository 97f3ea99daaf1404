#include "kestrane/app/ShutdownWait.h"

namespace kestrane {

std::int64_t waitForServerToClose(bool connectionHeld, const ShutdownWaitSteps& steps) {
  std::int64_t waited = 0;
  while (steps.connected() && waited < kShutdownMaxPumpMillis) {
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
