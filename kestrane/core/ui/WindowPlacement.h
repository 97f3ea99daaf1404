#pragma once
namespace kestrane {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenPoint {
  int x = 0, y = 0;
};

// The top-left corner that centres a window of the size on the main window's rectangle, then
// kept inside the monitor's work area (right and bottom edges first, then left and top).
ScreenPoint centreWindowOnMonitor(int width, int height, const ScreenRect& mainWindow, const ScreenRect& workArea);

}  // namespace kestrane
