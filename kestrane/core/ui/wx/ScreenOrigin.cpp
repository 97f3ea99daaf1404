#include "kestrane/core/ui/wx/ScreenOrigin.h"

#include <gtk/gtk.h>

#include <wx/toplevel.h>
#include <wx/window.h>

namespace kestrane {
namespace {

// The innermost shown window under the point within this one, children on top of their parent
// and later children on top of earlier ones.
wxWindow* shownWindowAt(wxWindow* window, const wxPoint& screen) {
  if (!window->IsShown() || !placeOnScreenKnown(*window)) return nullptr;
  // A top-level window the window manager has not mapped yet is not on the screen.
  if (window->IsTopLevel() && !gtk_widget_get_mapped(window->m_widget)) return nullptr;
  const wxWindowList& children = window->GetChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (wxWindow* found = shownWindowAt(*it, screen)) return found;
  }
  const wxPoint origin = window->IsTopLevel() || window->GetParent() == nullptr
                             ? window->GetPosition()
                             : screenOrigin(window->GetParent()) + window->GetPosition();
  return wxRect(origin, window->GetSize()).Contains(screen) ? window : nullptr;
}

}  // namespace

bool placeOnScreenKnown(const wxWindow& window) {
  if (!window.IsShownOnScreen()) return false;
  // The native window GTK measures from, as the toolkit picks it: the client area's.
  GtkWidget* widget = window.m_wxwindow != nullptr ? window.m_wxwindow : window.m_widget;
  return widget != nullptr && gtk_widget_get_window(widget) != nullptr;
}

wxPoint screenOrigin(const wxWindow* window) {
  if (window == nullptr) return {};
  if (placeOnScreenKnown(*window)) return window->ClientToScreen(wxPoint(0, 0));
  wxPoint origin;
  for (const wxWindow* w = window; w != nullptr; w = w->GetParent()) {
    if (w->IsTopLevel()) {
      origin += placeOnScreenKnown(*w) ? w->ClientToScreen(wxPoint(0, 0)) : w->GetPosition();
      break;
    }
    origin += w->GetPosition();
  }
  return origin;
}

wxWindow* programWindowAt(const wxPoint& screen) {
  // The last top-level windows made are likely the ones in front.
  for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
    if (wxWindow* found = shownWindowAt(*it, screen)) return found;
  }
  return nullptr;
}

}  // namespace kestrane
