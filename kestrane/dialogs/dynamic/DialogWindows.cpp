/*
 * Keeps the current window side in one static slot, filled on first use with the built-in one; an
 * installation swaps its own in and puts the replaced one back, so nested installations must end
 * in reverse order.
 */
#include "kestrane/dialogs/dynamic/DialogWindows.h"

namespace kestrane {
namespace {

std::shared_ptr<DialogWindows>& slot() {
  static std::shared_ptr<DialogWindows> windows;
  return windows;
}

}  // namespace

DialogWindows& dialogWindows() {
  auto& windows = slot();
  if (!windows) windows = std::make_shared<DialogWindows>();
  return *windows;
}

DialogWindowsInstallation::DialogWindowsInstallation(std::shared_ptr<DialogWindows> windows)
    : replaced_(std::move(slot())) {
  slot() = std::move(windows);
}

DialogWindowsInstallation::~DialogWindowsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
