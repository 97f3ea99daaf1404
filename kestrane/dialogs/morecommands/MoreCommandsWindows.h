#pragma once
// The window side of the "More Commands" window: the toolkit's tab control, one tab per command
// category. The program installs the wx side (dialogs/morecommands/wx); tests install a fake.
// Until one is installed there are no tabs, and the window lists its first category alone.
#include <string>
#include <vector>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

class TabEvents {
 public:
  virtual ~TabEvents() = default;
  // The player chose a tab (0 the first).
  virtual void onTabChosen(int index) = 0;
};

class MoreCommandsWindows {
 public:
  virtual ~MoreCommandsWindows() = default;
  // A tab control inside parent over rect with a tab per label, the first one chosen; 0 when
  // none can be made. It goes with its parent (or through the frames' destroyWindow).
  virtual WindowId createTabs(WindowId /*parent*/, const EdgeRect& /*rect*/, const std::vector<std::string>& /*labels*/,
                              TabEvents* /*events*/) {
    return 0;
  }
  // Lays the tabs out across a parent of that size; the area they leave for the page, in the
  // parent's coordinates.
  virtual EdgeRect placeTabs(WindowId /*tabs*/, int width, int height) { return {0, 0, width, height}; }
};

inline const Seam<MoreCommandsWindows>::Name kMoreCommandsWindowsSeam{"MoreCommandsWindows",
                                                                      "kestrane/app/wx/ProgramWindows.cpp"};
inline MoreCommandsWindows& moreCommandsWindows() { return Seam<MoreCommandsWindows>::get(); }
using MoreCommandsWindowsInstallation = Seam<MoreCommandsWindows>::Installation;

}  // namespace kestrane
