/*
 * Finds the program's top window and gives its screen rectangle and its display's work area as
 * plain rectangles.
 */
#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"

#include <wx/app.h>
#include <wx/display.h>

namespace kestrane {
namespace {

// The right and bottom of a wxRect are inclusive: left 0 and width 100 give 99, hence the added 1.
ScreenRect screenRectOf(const wxRect& r) { return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1}; }

}  // namespace

wxWindow* programMainWindow() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

bool mainWindowPlacementOnScreen(ScreenRect& main, ScreenRect& workArea) {
  wxWindow* owner = programMainWindow();
  if (owner == nullptr) return false;
  main = screenRectOf(owner->GetScreenRect());
  const int display = wxDisplay::GetFromWindow(owner);
  // A window found on no display gets the area of display 0.
  workArea = screenRectOf(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
  return true;
}

}  // namespace kestrane
