#pragma once
// The window side of the quick-button strip: its window in the bottom bar, shown or hidden, and
// the cursor where its menu opens. The wx side installs real windows; headless there are none.
#include <memory>

#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class QuickButtonWindows {
 public:
  virtual ~QuickButtonWindows() = default;
  // A child window of parent at (x, y), not yet shown; 0 when it cannot be made.
  virtual skin::WindowId makeStrip(skin::WindowId /*parent*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {
    return 0;
  }
  virtual void showStrip(skin::WindowId /*strip*/, bool /*shown*/) {}
  virtual bool stripShown(skin::WindowId /*strip*/) const { return false; }
  // The cursor in screen coordinates.
  virtual skin::Point cursorPosition() const { return {}; }
};

QuickButtonWindows& quickButtonWindows();

class QuickButtonWindowsInstallation {
 public:
  explicit QuickButtonWindowsInstallation(std::shared_ptr<QuickButtonWindows> windows);
  ~QuickButtonWindowsInstallation();
  QuickButtonWindowsInstallation(const QuickButtonWindowsInstallation&) = delete;
  QuickButtonWindowsInstallation& operator=(const QuickButtonWindowsInstallation&) = delete;

 private:
  std::shared_ptr<QuickButtonWindows> replaced_;
};

}  // namespace kestrane
