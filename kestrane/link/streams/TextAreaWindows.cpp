/*
 * Keeps the installed window side of the text areas in one shared slot, which is filled with the
 * built-in one on first use if empty.
 */
#include "kestrane/link/streams/TextAreaWindows.h"

namespace kestrane {
namespace {

std::shared_ptr<TextAreaWindows>& slot() {
  static std::shared_ptr<TextAreaWindows> windows;
  return windows;
}

}  // namespace

TextAreaWindows& textAreaWindows() {
  auto& windows = slot();
  if (!windows) windows = std::make_shared<TextAreaWindows>();
  return *windows;
}

TextAreaWindowsInstallation::TextAreaWindowsInstallation(std::shared_ptr<TextAreaWindows> windows)
    : replaced_(std::move(slot())) {
  slot() = std::move(windows);
}

// Nested installations must end in reverse order, as each puts back what it replaced.
TextAreaWindowsInstallation::~TextAreaWindowsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
