/*
 * Keeps the current WindowsHooks in one function-local static, filled with a do-nothing default on
 * first request; an installation swaps in its own and restores the replaced one, so nested
 * installations must end in reverse order.
 */
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<WindowsHooks>& slot() {
  static std::shared_ptr<WindowsHooks> hooks;
  return hooks;
}

}  // namespace

WindowsHooks& windowsHooks() {
  auto& hooks = slot();
  if (!hooks) hooks = std::make_shared<WindowsHooks>();
  return *hooks;
}

WindowsHooksInstallation::WindowsHooksInstallation(std::shared_ptr<WindowsHooks> hooks) : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

WindowsHooksInstallation::~WindowsHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
