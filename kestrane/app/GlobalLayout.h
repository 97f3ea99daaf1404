#pragma once
// The arithmetic of the main window's layout: the top bar across the top, the bottom bar across
// the bottom (taller by the quick bar when one is shown), the float area in the middle and the two
// panel groups over its sides. Rectangles are in the main window's client coordinates.
#include <functional>

#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

struct MainLayoutInput {
  EdgeRect client;       // the skin's "ClientArea"
  int topHeight = 0;     // "TopBar"
  int bottomHeight = 0;  // the bottom bar's own height
  int compassWidth = 0;  // the bottom bar's "Compass"
  int leftWidth = 0;     // the panel groups
  int rightWidth = 0;
};

struct GroupPlace {
  int x = 0, y = 0, height = 0;
  friend bool operator==(const GroupPlace&, const GroupPlace&) = default;
};

struct MainLayoutResult {
  EdgeRect floatArea;
  GroupPlace left;
  GroupPlace right;
  EdgeRect bottomBar;
  int quickBarWidth = 0;  // 0 without a quick bar
  int quickBarHeight = 0;
};

// Where the quick bar's windows sit in the bottom bar, and what it leaves free on its right.
inline constexpr int kQuickBarMargin = 25;

// fitQuickBar lays the shown quick bar out for a width and returns the height it then has; empty
// when no quick bar is shown.
MainLayoutResult computeMainLayout(const MainLayoutInput& input, const std::function<int(int width)>& fitQuickBar);

}  // namespace kestrane
