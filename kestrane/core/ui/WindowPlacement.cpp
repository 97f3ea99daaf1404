/*
 * Works out where a window goes from plain rectangles, without touching any window.
 */
#include "kestrane/core/ui/WindowPlacement.h"

namespace kestrane {

ScreenPoint centreWindowOnMonitor(int width, int height, const ScreenRect& mainWindow, const ScreenRect& workArea) {
  ScreenPoint p{(mainWindow.left + mainWindow.right - width) / 2, (mainWindow.top + mainWindow.bottom - height) / 2};
  if (p.x + width > workArea.right) p.x = workArea.right - width;
  if (p.y + height > workArea.bottom) p.y = workArea.bottom - height;
  // Comes last so that a window too big for the area keeps its top-left corner visible: width 1000
  // in 0 to 800 gives -200, then 0.
  if (p.x < workArea.left) p.x = workArea.left;
  if (p.y < workArea.top) p.y = workArea.top;
  return p;
}

}  // namespace kestrane
