#include "kestrane/core/ui/RestartClient.h"

#include <utility>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

std::shared_ptr<RestartHooks>& slot() {
  static std::shared_ptr<RestartHooks> hooks;
  return hooks;
}

}  // namespace

RestartHooksInstallation::RestartHooksInstallation(std::shared_ptr<RestartHooks> hooks)
    : replaced_(std::exchange(slot(), std::move(hooks))) {}

RestartHooksInstallation::~RestartHooksInstallation() { slot() = std::move(replaced_); }

void restartClient() {
  if (std::shared_ptr<RestartHooks> hooks = slot()) hooks->shutDownBeforeRestart();
  auto& process = platform::Services::instance().process();
  if (!process.restart()) {
    reportWindowsError("execv");
    process.exit(1);
  }
}

}  // namespace kestrane
