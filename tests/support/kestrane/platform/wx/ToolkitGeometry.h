#pragma once
// Where the toolkit really put a window. wx answers a window's rectangle from what it last asked
// for; GTK places widgets in passes of its own, and a request it drops leaves the window
// elsewhere on screen while wx still answers the request.
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxWindow;

namespace kestrane::test {

// The window's rectangle as GTK allocated it, relative to its parent's client area; empty while
// the window is not shown.
wxRect allocatedRect(const wxWindow* window);

// Shows a top-level window and waits until the X server shows it where the window manager put
// it: until then a pointer grab fails and wx reports a place the window is not at. False when
// that takes longer than a few seconds.
bool showAndWait(wxWindow* topLevel);

// The colour the screen shows at a point (screen coordinates), as the X server has it now.
wxColour colourOnScreen(const wxPoint& at);

}  // namespace kestrane::test
