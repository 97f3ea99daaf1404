/*
 * Works out new scroll positions from a ScrollBarState without changing it. Wheel moves and scroll
 * bar commands may overshoot either end freely, since both pass their result through
 * clampScrollPosition.
 */
#include "kestrane/core/ui/ScrollArithmetic.h"

#include <algorithm>

namespace kestrane {

int clampScrollPosition(const ScrollBarState& bar, int position) {
  // The last position still shows a full page: with a maximum of 99 and a page of 20 it is 80.
  // When the page exceeds the range, it falls below the minimum and is raised to it.
  int last = bar.maximum - std::max(bar.page - 1, 0);
  return std::max(bar.minimum, std::min(position, std::max(last, bar.minimum)));
}

int wheelScrollPosition(const ScrollBarState& bar, int delta, unsigned linesPerNotch, int lineUnit) {
  // A positive delta moves towards the minimum. A delta of 120 with 3 lines of 16 units gives 48;
  // fractions are cut off by the cast below.
  double amount = linesPerNotch == kWheelPageAtATime ? static_cast<double>(delta) * bar.page / 120.0
                                                     : static_cast<double>(delta) * linesPerNotch * lineUnit / 120.0;
  int position = bar.position - static_cast<int>(amount);
  // Close enough to the end, the view snaps to it.
  if (position + bar.page > bar.maximum - lineUnit / 2) position = bar.maximum;
  return clampScrollPosition(bar, position);
}

int scrollBarCommandPosition(const ScrollBarState& bar, ScrollCommand command, int lineUnit) {
  int position = bar.position;
  switch (command) {
    case ScrollCommand::LineUp:
      position -= lineUnit;
      break;
    case ScrollCommand::LineDown:
      position += lineUnit;
      break;
    case ScrollCommand::PageUp:
      position -= bar.page;
      break;
    case ScrollCommand::PageDown:
      position += bar.page;
      break;
    case ScrollCommand::ThumbTrack:
      position = bar.trackPosition;
      break;
    case ScrollCommand::Top:
      position = bar.minimum;
      break;
    case ScrollCommand::Bottom:
      position = bar.maximum;
      break;
    case ScrollCommand::Other:
      break;
  }
  return clampScrollPosition(bar, position);
}

ScrollCommand scrollCommandOf(skin::ScrollCode code) {
  switch (code) {
    case skin::ScrollCode::LineUp:
      return ScrollCommand::LineUp;
    case skin::ScrollCode::LineDown:
      return ScrollCommand::LineDown;
    case skin::ScrollCode::PageUp:
      return ScrollCommand::PageUp;
    case skin::ScrollCode::PageDown:
      return ScrollCommand::PageDown;
    case skin::ScrollCode::ThumbTrack:
    case skin::ScrollCode::ThumbPosition:
      return ScrollCommand::ThumbTrack;
    // The end of a scroll becomes Other, which keeps the current position apart from the clamp.
    case skin::ScrollCode::EndScroll:
      break;
  }
  return ScrollCommand::Other;
}

}  // namespace kestrane
