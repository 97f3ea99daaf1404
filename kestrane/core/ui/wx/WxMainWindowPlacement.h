#pragma once
// Where the program's main window is on the desktop, for the windows that centre themselves on it
// (the record panel, the command input dialog, the skinned pop-ups) and own themselves to it.
#include <wx/window.h>

#include "kestrane/core/ui/WindowPlacement.h"

namespace kestrane {

// The program's main window (the application's top window), or null before there is one.
wxWindow* programMainWindow();

// The main window's rectangle and the work area of the monitor it is on; false without a main
// window.
bool mainWindowPlacementOnScreen(ScreenRect& main, ScreenRect& workArea);

}  // namespace kestrane
