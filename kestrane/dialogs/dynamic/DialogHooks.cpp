/*
 * Keeps the current hooks in one static slot, which dialogHooks fills with the defaults when it
 * finds it empty.
 */
#include "kestrane/dialogs/dynamic/DialogHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<DialogHooks>& slot() {
  static std::shared_ptr<DialogHooks> hooks;
  return hooks;
}

}  // namespace

DialogHooks& dialogHooks() {
  auto& hooks = slot();
  if (!hooks) hooks = std::make_shared<DialogHooks>();
  return *hooks;
}

DialogHooksInstallation::DialogHooksInstallation(std::shared_ptr<DialogHooks> hooks) : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

// Nested installations must end in reverse order, or an older one's hooks come back after it has
// ended.
DialogHooksInstallation::~DialogHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
