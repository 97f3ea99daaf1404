#pragma once
// Scroll-bar arithmetic of the wheel and of scroll commands. A position is kept within
// [minimum, maximum - page + 1], as a scroll bar keeps it when it is set.
#include "kestrane/skin/EventListener.h"

namespace kestrane {

struct ScrollBarState {
  int minimum = 0;
  int maximum = 0;
  int page = 0;
  int position = 0;
  int trackPosition = 0;
};

enum class ScrollCommand { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom, Other };

// Lines per wheel notch of the system; this value means a page at a time.
inline constexpr unsigned kWheelPageAtATime = 0xFFFFFFFFu;

int clampScrollPosition(const ScrollBarState& bar, int position);
// delta: the wheel delta (120 a notch, positive away from the user).
int wheelScrollPosition(const ScrollBarState& bar, int delta, unsigned linesPerNotch, int lineUnit);
int scrollBarCommandPosition(const ScrollBarState& bar, ScrollCommand command, int lineUnit);
// The command a scroll bar's notification asks for.
ScrollCommand scrollCommandOf(skin::ScrollCode code);

}  // namespace kestrane
