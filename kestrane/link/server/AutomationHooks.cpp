/*
 * Keeps the current hooks in one shared slot that installations swap and restore.
 */
#include "kestrane/link/server/AutomationHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<AutomationHooks>& slot() {
  static std::shared_ptr<AutomationHooks> hooks;
  return hooks;
}

}  // namespace

AutomationHooks& automationHooks() {
  auto& hooks = slot();
  // Fills an empty slot on first use, also after null was installed.
  if (!hooks) hooks = std::make_shared<AutomationHooks>();
  return *hooks;
}

AutomationHooksInstallation::AutomationHooksInstallation(std::shared_ptr<AutomationHooks> hooks)
    : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

// Nested installations must end in reverse order.
AutomationHooksInstallation::~AutomationHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
