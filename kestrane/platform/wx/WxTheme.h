#pragma once
// The desktop theme's dark variant for the native parts of the program (menus, check boxes, file
// and colour dialogs): GTK's "prefer dark theme" setting, for this process only.

namespace kestrane::platform {

// Before GTK's settings exist (before the first window): they start from the dark variant, so
// that GTK reads its theme once, not once for the normal variant and again for the dark one
// when the first skin asks for it. Without effect once the settings exist.
void startWithDarkTheme();
// Asks GTK for the dark variant of the theme, or for its normal one; windows already shown
// follow at once. Asking for the variant already in use reads nothing again.
void preferDarkTheme(bool dark);
// For a skin that asks for neither variant: the desktop's own choice stands, also where the
// settings started from the dark variant.
void keepDesktopTheme();
// Whether the dark variant is asked for now.
bool darkThemePreferred();

}  // namespace kestrane::platform
