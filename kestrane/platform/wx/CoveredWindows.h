#pragma once
// Whether a window is wholly covered: by the windows stacked over it in its parent (stream windows
// laid one over another), or cut away by its parents' edges. Drawing a covered window is work
// nobody sees: a window that paints often (a text window under a burst) skips its paints while
// covered, and the toolkit asks for the uncovered part as soon as some of it shows again.
#include <wx/window.h>

namespace kestrane::platform {

bool coveredWhole(wxWindow* window);

// In a paint handler: whether none of what the window would paint now shows. The toolkit asks a
// window to paint wherever its children are asked to, and draws them over it: a window whose
// update lies under its shown children that paint all of themselves (their background is their
// paint's) has nothing to paint, as has one covered whole. Under a burst of text this is the skin
// around the text window, asked to paint the text's rows once a frame.
bool nothingToPaint(wxWindow* window);

// While the window is covered whole, the toolkit's drawing stops at it: the window still hears
// of the paint (and finds nothing to paint), but its children, which it covers, are not asked.
// A hundred windows stacked in one place cost one paint each a frame, not one for each of their
// windows.
void drawNothingInsideWhileCovered(wxWindow& window);

// Makes the window fill its background colour in its paints, where it shows, in place of the
// toolkit's erasing: for a window that draws nothing else of its own (a skin or its children draw
// over it). The toolkit erases wherever the window is asked to paint, covered or not, and makes a
// device context for that each time.
void paintBackgroundOnly(wxWindow& window);

// Whether nobody sees any of the window: covered whole as above, or its top-level window hidden or
// minimized, or another of the program's top-level windows (a detached window, a dialog) stacked
// over it holds all of it. It asks the display where the program has another top-level window
// shown: for deciding whether to ask for a paint, not inside one (a paint the toolkit asks for
// follows a change of stacking the window manager may not have published yet).
bool outOfSight(wxWindow* window);

}  // namespace kestrane::platform
