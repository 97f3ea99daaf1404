#pragma once
// Where a window's client area lies on the screen. GTK answers that only for a window shown on
// the screen; the program lays its windows out before it shows the main window (and hidden
// windows after), so for those the place is reckoned from the windows' positions inside their
// top-level window (whose client area counts as lying at its position while it is not shown).
// Points handed from one window to another of the same top-level window come out the same either
// way: the program's windows draw no border.
#include <wx/gdicmn.h>

class wxWindow;

namespace kestrane {

wxPoint screenOrigin(const wxWindow* window);

}  // namespace kestrane
