#pragma once
// Who takes the place a floating frame leaves in the float area while its window is away on the
// desktop, free of windows. The frames that border the place along one whole side grow over it,
// each keeping its own extent along that side: first those below or above it (its column), else
// those right or left of it (its row). A frame that reaches past the place along that side stays
// as it is: grown, it would cover the place's other neighbours.
#include <vector>

#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

// How far apart a frame's edge and the place's may be and still touch: the built-in layout lets
// neighbours overlap by a frame's border, and a hand-placed one may leave a sliver.
inline constexpr int kNeighbourReach = 24;

// Each frame (in the float area's coordinates) grown over the place where it borders it; a frame
// that does not border it is returned as it is.
std::vector<EdgeRect> growOverPlace(const EdgeRect& place, const std::vector<EdgeRect>& frames);

}  // namespace kestrane
