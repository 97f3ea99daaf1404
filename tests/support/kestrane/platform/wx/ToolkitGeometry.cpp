#include "support/kestrane/platform/wx/ToolkitGeometry.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace kestrane::test {

wxRect allocatedRect(const wxWindow* window) {
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (widget == nullptr || !gtk_widget_get_visible(widget)) return {};
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  return {allocation.x, allocation.y, allocation.width, allocation.height};
}

bool showAndWait(wxWindow* topLevel) {
  topLevel->Show();
  auto* widget = static_cast<GtkWidget*>(topLevel->GetHandle());
  wxPoint last(-1, -1);
  int steady = 0;
  for (int i = 0; i < 600; ++i) {
    wxYield();
    GdkWindow* shown = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    const wxPoint at = topLevel->GetScreenPosition();
    steady = shown != nullptr && gdk_window_is_viewable(shown) && at == last ? steady + 1 : 0;
    // A window manager moves the window once it has framed it: the place has to hold a while.
    if (steady >= 10) return true;
    last = at;
    wxMilliSleep(5);
  }
  return false;
}

}  // namespace kestrane::test
