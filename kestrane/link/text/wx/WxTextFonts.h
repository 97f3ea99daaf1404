#pragma once
// The wxFont of a logical font, made once per font and kept (making one asks the screen for its
// resolution each time).
#include <wx/font.h>

#include "kestrane/platform/FontService.h"

namespace kestrane {

const wxFont& wxFontFor(const platform::LogicalFont& font);

}  // namespace kestrane
