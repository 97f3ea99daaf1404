#pragma once
// Skin objects of a pop-up that act as links: while the pointer rests strictly inside one of
// them it shows the hand, as over a link of a web page, and the arrow elsewhere on the pop-up.
#include <initializer_list>
#include <string_view>

#include "kestrane/skin/Geometry.h"

namespace kestrane {

class SkinnedPopup;

// Sets the pop-up's pointer for the pointer at `screen`; the link under it, or empty.
std::string_view pointAtLinks(const SkinnedPopup& popup, skin::Point screen,
                              std::initializer_list<std::string_view> links);

}  // namespace kestrane
