/*
 * Keeps the current window side in one static slot, filled with a plain FrameWindows on first use
 * if empty. An installation swaps its own in and puts the earlier one back when it ends, so nested
 * installations must end in reverse order.
 */
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {
namespace {

std::shared_ptr<FrameWindows>& slot() {
  static std::shared_ptr<FrameWindows> windows;
  return windows;
}

}  // namespace

FrameWindows& frameWindows() {
  auto& windows = slot();
  if (!windows) windows = std::make_shared<FrameWindows>();
  return *windows;
}

FrameWindowsInstallation::FrameWindowsInstallation(std::shared_ptr<FrameWindows> windows)
    : replaced_(std::move(slot())) {
  slot() = std::move(windows);
}

FrameWindowsInstallation::~FrameWindowsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
