#pragma once
// Whether a window is wholly covered: by the windows stacked over it in its parent (stream windows
// laid one over another), or cut away by its parents' edges. Drawing a covered window is work
// nobody sees: a window that paints often (a text window under a burst) skips its paints while
// covered, and the toolkit asks for the uncovered part as soon as some of it shows again.
#include <wx/window.h>

namespace kestrane::platform {

bool coveredWhole(wxWindow* window);

}  // namespace kestrane::platform
