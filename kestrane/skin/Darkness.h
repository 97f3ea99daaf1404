#pragma once

#include "kestrane/skin/Color.h"
#include "kestrane/skin/SkinFile.h"

#include <optional>

namespace kestrane::skin {

// Whether a colour reads as dark: its perceived lightness is below half.
bool isDark(Color color);

// Whether the native parts drawn among the skin (menus, check boxes, file and colour dialogs)
// should take the dark variant of the desktop's theme: the skin's background is dark. The
// background is the default form's fill, else that of the first form with one (a gradient counts
// by its middle); none when no form has a fill, and the desktop's own choice stands.
std::optional<bool> prefersDarkTheme(const SkinFile& skin);

}  // namespace kestrane::skin
