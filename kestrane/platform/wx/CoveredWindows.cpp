#include "kestrane/platform/wx/CoveredWindows.h"

#include <gtk/gtk.h>

namespace kestrane::platform {
namespace {

struct Box {
  int x, y, width, height;
  bool inside(const Box& other) const {
    return x >= other.x && y >= other.y && x + width <= other.x + other.width && y + height <= other.y + other.height;
  }
};

Box boxOf(GdkWindow* window) {
  Box box{0, 0, gdk_window_get_width(window), gdk_window_get_height(window)};
  gdk_window_get_position(window, &box.x, &box.y);
  return box;
}

// True when a shown window stacked over this one in its parent holds all of it.
bool coveredBySibling(GdkWindow* window) {
  GdkWindow* parent = gdk_window_get_parent(window);
  if (parent == nullptr) return false;
  const Box own = boxOf(window);
  // Topmost first, down to the window itself.
  for (GList* l = gdk_window_peek_children(parent); l != nullptr; l = l->next) {
    auto* sibling = static_cast<GdkWindow*>(l->data);
    if (sibling == window) return false;
    if (!gdk_window_is_visible(sibling) || gdk_window_is_input_only(sibling)) continue;
    if (own.inside(boxOf(sibling))) return true;
  }
  return false;
}

}  // namespace

bool coveredWhole(wxWindow* window) {
  auto* widget = window != nullptr ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
  if (widget == nullptr || !gtk_widget_get_has_window(widget)) return false;
  // The window, then each window holding it, up to the top-level one (which the desktop stacks).
  for (GdkWindow* at = gtk_widget_get_window(widget);
       at != nullptr && gdk_window_get_window_type(at) == GDK_WINDOW_CHILD; at = gdk_window_get_parent(at)) {
    if (coveredBySibling(at)) return true;
  }
  return false;
}

}  // namespace kestrane::platform
