#pragma once
// Where a frame that spans its row from the float area's left edge starts while other frames stand
// at that edge in its row: right of them, keeping its own right edge. The built-in Room window
// spans its row so; a world that opens its map in the map's built-in place, the top left corner,
// would otherwise cover the start of every line of the room. A frame that would be left narrower
// than kNarrowestYield stays as it is: a sliver helps nobody.
#include <vector>

#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

inline constexpr int kNarrowestYield = 120;

struct RowFrame {
  EdgeRect rect;  // in the float area's coordinates
  // Its settings place it at the area's left edge with the width of the whole row ("auto").
  bool spansRow = false;
};

// Whether other stands at the left edge of spanning and shares its row: their heights overlap by
// more than a border, and other ends inside spanning.
bool standsAtRowStart(const EdgeRect& other, const EdgeRect& spanning);

// Each frame's rectangle, a spanning frame's left edge moved right of the frames (spanning none
// themselves) that stand at its left edge and share its row; the others as they are.
std::vector<EdgeRect> startRowsBesideLeftFrames(const std::vector<RowFrame>& frames);

}  // namespace kestrane
