#pragma once
// How the skinned dialogs show a chosen font: the label beside its button ("Face, 10pt, Bold,
// Italic") and the skin font a sample object draws with.
#include <string>

#include "kestrane/skin/Font.h"

namespace kestrane {

class TeskFont;

// A weight of 700 and above reads as bold, as the font dialog offers heavier weights too.
std::string dialogFontLabel(const TeskFont& font);
skin::Font skinFontOfTeskFont(const TeskFont& font);

}  // namespace kestrane
