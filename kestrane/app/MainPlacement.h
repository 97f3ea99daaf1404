#pragma once
// Where the main window goes, and how its place is kept in the settings section "app": "x" and
// "y" (the normal position, relative to the work area), "width" and "height" (its normal size),
// "maximized" ("t" while maximized; absent otherwise, and then the other four are written).

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class TeskDomNode;

struct MainPlacement {
  EdgeRect normal;  // the normal position, in screen coordinates
  bool maximized = false;
};

// The placement the section asks for on that work area (screen coordinates). A missing size is
// three quarters of the work area (all of it when three quarters would be under 800 wide or 600
// high), a missing position centres the window. Stored values from another screen, or that are
// not numbers, are kept as far as they fit: the size is raised to the minimum and limited to the
// work area, and the rectangle is moved into the work area. Without a section the window opens
// maximized, and its normal place is the one an empty section gives, so that restoring it leaves
// a window that fits the screen.
MainPlacement storedMainPlacement(const TeskDomNode* app, const EdgeRect& workArea, skin::Size minimum);

// Writes the placement into the section.
void writeMainPlacement(TeskDomNode& app, const MainPlacement& placement, const EdgeRect& workArea);

}  // namespace kestrane
