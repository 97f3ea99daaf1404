#include "kestrane/core/ui/wx/ScreenOrigin.h"

#include <wx/toplevel.h>
#include <wx/window.h>

namespace kestrane {

wxPoint screenOrigin(const wxWindow* window) {
  if (window == nullptr) return {};
  if (window->IsShownOnScreen()) return window->ClientToScreen(wxPoint(0, 0));
  wxPoint origin;
  for (const wxWindow* w = window; w != nullptr; w = w->GetParent()) {
    if (w->IsTopLevel()) {
      origin += w->IsShownOnScreen() ? w->ClientToScreen(wxPoint(0, 0)) : w->GetPosition();
      break;
    }
    origin += w->GetPosition();
  }
  return origin;
}

}  // namespace kestrane
