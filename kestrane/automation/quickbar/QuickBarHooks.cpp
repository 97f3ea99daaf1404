/*
 * Holds the current hooks in one static slot, filled with the do-nothing base on first use. An
 * installation swaps its hooks in and puts the earlier ones back.
 */
#include "kestrane/automation/quickbar/QuickBarHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<QuickBarHooks>& slot() {
  static std::shared_ptr<QuickBarHooks> hooks;
  return hooks;
}

}  // namespace

QuickBarHooks& quickBarHooks() {
  auto& hooks = slot();
  if (!hooks) hooks = std::make_shared<QuickBarHooks>();
  return *hooks;
}

QuickBarHooksInstallation::QuickBarHooksInstallation(std::shared_ptr<QuickBarHooks> hooks)
    : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

QuickBarHooksInstallation::~QuickBarHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
