#pragma once
#include <string_view>

#include "kestrane/core/ui/ColorRef.h"

namespace kestrane {

// A colour text of the settings and the server: "" is no colour; "@" + N the colour of palette
// entry N; "skin" the text (textColour) or background colour of the skin object skinObject;
// anything else six hexadecimal digits RRGGBB, with or without "#" (text that is not
// hexadecimal reads as black). A bad palette reference shows a pop-up and gives no colour.
ColorRef parseColor(std::string_view value, std::string_view skinObject, bool textColor);

}  // namespace kestrane
