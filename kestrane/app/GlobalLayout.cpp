/*
 * Divides the client area among the bars, the float area and the panel groups. The quick bar is
 * fitted first, because its height follows from its width and makes the bottom bar taller, which
 * shortens the middle.
 */
#include "kestrane/app/GlobalLayout.h"

#include <algorithm>

namespace kestrane {

MainLayoutResult computeMainLayout(const MainLayoutInput& input, const std::function<int(int width)>& fitQuickBar) {
  MainLayoutResult result;
  const EdgeRect& c = input.client;
  const int width = c.width();
  int bottomHeight = input.bottomHeight;
  if (fitQuickBar) {
    result.quickBarWidth = std::max(width - kQuickBarMargin - input.compassWidth, 0);
    result.quickBarHeight = std::max(fitQuickBar(result.quickBarWidth), 0);
    bottomHeight += result.quickBarHeight;
  }
  const int top = c.top + input.topHeight;
  // Held at 0 when the bars need more than the window has: height 100 with top 30 and bottom 90
  // gives 0, not -20.
  const int middleHeight = std::max(c.height() - bottomHeight - input.topHeight, 0);
  result.floatArea = {c.left, top, c.left + width, top + middleHeight};
  result.right = {c.left + width - input.rightWidth, top, middleHeight};
  result.left = {c.left, top, middleHeight};
  result.bottomBar = {c.left, c.bottom - bottomHeight, c.left + width, c.bottom};
  return result;
}

}  // namespace kestrane
