/*
 * One static slot holds the panel's window maker, and an empty slot gets the base class, which
 * makes no window. Installations stack: each keeps what it replaced, so they must end last first.
 */
#include "kestrane/automation/recording/RecordPanelWindows.h"

namespace kestrane {
namespace {

std::shared_ptr<RecordPanelWindows>& slot() {
  static std::shared_ptr<RecordPanelWindows> windows;
  return windows;
}

}  // namespace

RecordPanelWindows& recordPanelWindows() {
  auto& windows = slot();
  if (!windows) windows = std::make_shared<RecordPanelWindows>();
  return *windows;
}

RecordPanelWindowsInstallation::RecordPanelWindowsInstallation(std::shared_ptr<RecordPanelWindows> windows)
    : replaced_(std::move(slot())) {
  slot() = std::move(windows);
}

RecordPanelWindowsInstallation::~RecordPanelWindowsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
