#include "support/kestrane/platform/wx/ToolkitGeometry.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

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
  wxRect last(-1, -1, -1, -1);
  int steady = 0;
  // Real time, not rounds: on a desktop shared with other test programs under the sanitizers,
  // mapping and framing a window can take seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    wxYield();
    GdkWindow* shown = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    const wxRect at(topLevel->GetScreenPosition(), topLevel->GetClientSize());
    steady = shown != nullptr && gdk_window_is_viewable(shown) && at == last ? steady + 1 : 0;
    // A window manager moves and sizes the window once it has framed it: both have to hold a while.
    if (steady >= 10) return true;
    last = at;
    wxMilliSleep(5);
  }
  return false;
}

wxColour colourOnScreen(const wxPoint& at) {
  // Read from the X server itself: the toolkit's screen blit left its bitmap white now and then on
  // a loaded machine while the screen showed the right pixels.
  GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, 1, 1);
  if (pixel == nullptr) return {};
  const guchar* rgb = gdk_pixbuf_read_pixels(pixel);
  const wxColour colour(rgb[0], rgb[1], rgb[2]);
  g_object_unref(pixel);
  return colour;
}

}  // namespace kestrane::test
