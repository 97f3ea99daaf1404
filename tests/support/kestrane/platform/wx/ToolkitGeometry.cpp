#include "support/kestrane/platform/wx/ToolkitGeometry.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace kestrane::test {

wxRect allocatedRect(const wxWindow* window) {
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (widget == nullptr || !gtk_widget_get_visible(widget)) return {};
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  return {allocation.x, allocation.y, allocation.width, allocation.height};
}

}  // namespace kestrane::test
