#pragma once
// Where the top line of a skinned dialog's list goes when its scroll bar is worked.
#include <optional>

#include "kestrane/skin/EventListener.h"

namespace kestrane {

// A line or a page up or down from `top`, or where the thumb is; nothing at the end of a scroll.
// A list that follows the thumb only while it moves passes thumbRelease false: the release then
// moves nothing either.
std::optional<int> scrolledTop(skin::ScrollCode code, int top, int page, int thumb, bool thumbRelease = true);

}  // namespace kestrane
