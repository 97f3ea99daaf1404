#pragma once
// Where a window's client area lies on the screen. GTK answers that only once the window has its
// own native window, which comes when its top-level window is mapped: the program lays its windows
// out before it shows the main window, hidden windows after, and the toolkit shows a top-level
// window a moment after being asked to (once the window manager has told its frame's size). For
// those the place is reckoned from the windows' positions inside their top-level window (whose
// client area counts as lying at its position while it is not shown). Points handed from one
// window to another of the same top-level window come out the same either way: the program's
// windows draw no border.
#include <wx/gdicmn.h>

class wxWindow;

namespace kestrane {

// Whether GTK can tell where the window lies on the screen now (asking it otherwise only logs a
// complaint and answers nothing).
bool placeOnScreenKnown(const wxWindow& window);

wxPoint screenOrigin(const wxWindow* window);

// The shown window of the program at a point of the screen, the innermost one; null for none.
// Windows GTK cannot place yet are passed over.
wxWindow* programWindowAt(const wxPoint& screen);

}  // namespace kestrane
