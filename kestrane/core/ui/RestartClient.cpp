/*
 * Runs the shut-down hook, then asks the platform to restart the process; if that returns false,
 * the error is reported and the process exits with code 1.
 */
#include "kestrane/core/ui/RestartClient.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void restartClient() {
  clientHooks().shutDownBeforeRestart();
  auto& process = platform::Services::instance().process();
  if (!process.restart()) {
    reportWindowsError("execv");
    process.exit(1);
  }
}

}  // namespace kestrane
