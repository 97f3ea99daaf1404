// The float area of the built-in layout, from x 212 to 1388 (panels at both sides), as the
// layout cases of the windows' tests fill it.
#pragma once

#include <ostream>

#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

// Defined beside the lent place's cases.
void PrintTo(const EdgeRect& r, std::ostream* out);

namespace built_in_area {
// The room's row at the top, the story below it overlapping by a few pixels of border.
inline constexpr EdgeRect kRoomRow{212, 0, 1388, 195};
inline constexpr EdgeRect kStory{212, 187, 1388, 791};
}  // namespace built_in_area

}  // namespace kestrane
