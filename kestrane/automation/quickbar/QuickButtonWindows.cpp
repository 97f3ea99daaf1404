/*
 * One static slot holds the strip's window side. Asking while it is empty makes the built-in base
 * object; an installation saves the slot's content and restores it, so nested installations must
 * end in reverse order.
 */
#include "kestrane/automation/quickbar/QuickButtonWindows.h"

namespace kestrane {
namespace {

std::shared_ptr<QuickButtonWindows>& slot() {
  static std::shared_ptr<QuickButtonWindows> windows;
  return windows;
}

}  // namespace

QuickButtonWindows& quickButtonWindows() {
  auto& windows = slot();
  if (!windows) windows = std::make_shared<QuickButtonWindows>();
  return *windows;
}

QuickButtonWindowsInstallation::QuickButtonWindowsInstallation(std::shared_ptr<QuickButtonWindows> windows)
    : replaced_(std::move(slot())) {
  slot() = std::move(windows);
}

QuickButtonWindowsInstallation::~QuickButtonWindowsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
