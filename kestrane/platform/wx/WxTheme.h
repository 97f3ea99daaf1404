#pragma once
// The desktop theme's dark variant for the native parts of the program (menus, check boxes, file
// and colour dialogs): GTK's "prefer dark theme" setting, for this process only.

namespace kestrane::platform {

// Asks GTK for the dark variant of the theme, or for its normal one; windows already shown
// follow at once.
void preferDarkTheme(bool dark);
// Whether the dark variant is asked for now.
bool darkThemePreferred();

}  // namespace kestrane::platform
