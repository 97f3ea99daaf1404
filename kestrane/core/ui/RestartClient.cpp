#include "kestrane/core/ui/RestartClient.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

std::function<void()>& shutdownSlot() {
  static std::function<void()> shutdown;
  return shutdown;
}

}  // namespace

void setRestartShutdown(std::function<void()> shutdown) { shutdownSlot() = std::move(shutdown); }

void restartClient() {
  if (shutdownSlot()) shutdownSlot()();
  auto& process = platform::Services::instance().process();
  if (!process.restart()) {
    reportWindowsError("execv");
    process.exit(1);
  }
}

}  // namespace kestrane
