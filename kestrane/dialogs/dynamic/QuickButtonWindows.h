#pragma once
// The window side of the quick-button strip: its window in the bottom bar, shown or hidden, and
// the cursor where its menu opens. The wx side installs real windows; headless there are none.
#include <memory>

#include "kestrane/platform/Seam.h"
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

inline const Seam<QuickButtonWindows>::Name kQuickButtonWindowsSeam{"QuickButtonWindows",
                                                                    "kestrane/app/wx/ProgramWindows.cpp"};

inline QuickButtonWindows& quickButtonWindows() { return Seam<QuickButtonWindows>::get(); }

using QuickButtonWindowsInstallation = Seam<QuickButtonWindows>::Installation;

}  // namespace kestrane
