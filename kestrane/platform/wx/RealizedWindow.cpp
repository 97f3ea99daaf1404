/*
 * Goes from a wx window to its GTK widget and on to its GDK window, null until realized.
 */
#include "kestrane/platform/wx/RealizedWindow.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace kestrane::platform {

GdkWindow* realizedGdkWindow(const wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  return widget != nullptr && gtk_widget_get_realized(widget) ? gtk_widget_get_window(widget) : nullptr;
}

}  // namespace kestrane::platform
