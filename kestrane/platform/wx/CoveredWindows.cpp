#include "kestrane/platform/wx/CoveredWindows.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/toplevel.h>

#include "kestrane/platform/wx/RealizedWindow.h"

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

Box screenBoxOf(GdkWindow* window) {
  Box box{0, 0, gdk_window_get_width(window), gdk_window_get_height(window)};
  gdk_window_get_origin(window, &box.x, &box.y);
  return box;
}

// Where the window lies on the screen by what the toolkit last heard: each window's place in its
// parent, and the top-level window's place on the screen from its last move. Asking the display
// server instead waits until it has drawn all the program sent it, once a frame under a burst.
Box knownScreenBoxOf(GdkWindow* window) {
  Box box{0, 0, gdk_window_get_width(window), gdk_window_get_height(window)};
  for (GdkWindow* at = window; at != nullptr; at = gdk_window_get_parent(at)) {
    int x = 0, y = 0;
    gdk_window_get_position(at, &x, &y);
    box.x += x;
    box.y += y;
    if (gdk_window_get_window_type(at) != GDK_WINDOW_CHILD) break;
  }
  return box;
}

// Whether above lies higher than below in the desktop's stacking (its window manager's list,
// bottom first); false where no window manager keeps one.
bool stackedAbove(GdkWindow* above, GdkWindow* below) {
  GList* stack = gdk_screen_get_window_stack(gdk_window_get_screen(below));
  int at = 0, aboveAt = -1, belowAt = -1;
  for (GList* l = stack; l != nullptr; l = l->next, ++at) {
    auto* window = static_cast<GdkWindow*>(l->data);
    if (window == above) aboveAt = at;
    if (window == below) belowAt = at;
    g_object_unref(window);
  }
  g_list_free(stack);
  return aboveAt >= 0 && belowAt >= 0 && aboveAt > belowAt;
}

// True when another shown, unminimized top-level window of the program, stacked over the one that
// holds window, holds all of it. Only the program's own windows count, and the display is asked
// where they are and how they are stacked only when by what the toolkit knows one could cover it.
bool coveredByTopLevel(wxWindow* window, wxTopLevelWindow* own) {
  GdkWindow* ownGdk = nullptr;
  GdkWindow* windowGdk = nullptr;
  Box known{};
  for (wxWindow* other : wxTopLevelWindows) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(other);
    if (top == nullptr || top == own || !top->IsShown() || top->IsIconized()) continue;
    GdkWindow* otherGdk = realizedGdkWindow(*top);
    if (otherGdk == nullptr || !gdk_window_is_visible(otherGdk)) continue;
    if (ownGdk == nullptr) {
      ownGdk = realizedGdkWindow(*own);
      windowGdk = realizedGdkWindow(*window);
      if (ownGdk == nullptr || windowGdk == nullptr) return false;
      known = knownScreenBoxOf(windowGdk);
    }
    if (!known.inside(knownScreenBoxOf(otherGdk))) continue;
    if (screenBoxOf(windowGdk).inside(screenBoxOf(otherGdk)) && stackedAbove(otherGdk, ownGdk)) return true;
  }
  return false;
}

// Connected after the toolkit's own handler (which sends the window its paint): true stops the
// signal before the window's class draws its children.
gboolean stopWhileCovered(GtkWidget* /*widget*/, cairo_t* /*cr*/, gpointer window) {
  return coveredWhole(static_cast<wxWindow*>(window)) ? TRUE : FALSE;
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

bool nothingToPaint(wxWindow* window) {
  if (coveredWhole(window)) return true;
  wxRegion shows = window->GetUpdateRegion();
  for (const wxWindow* child : window->GetChildren()) {
    if (shows.IsEmpty()) break;
    if (child->IsTopLevel() || !child->IsShown() || child->GetBackgroundStyle() != wxBG_STYLE_PAINT) continue;
    shows.Subtract(child->GetRect());
  }
  return shows.IsEmpty();
}

void drawNothingInsideWhileCovered(wxWindow& window) {
  auto* widget = static_cast<GtkWidget*>(window.GetHandle());
  if (widget != nullptr) g_signal_connect(widget, "draw", G_CALLBACK(stopWhileCovered), &window);
}

void paintBackgroundOnly(wxWindow& window) {
  window.SetBackgroundStyle(wxBG_STYLE_PAINT);
  window.Bind(wxEVT_PAINT, [&window](wxPaintEvent&) {
    if (nothingToPaint(&window)) return;
    wxPaintDC dc(&window);
    dc.SetBackground(wxBrush(window.GetBackgroundColour()));
    dc.Clear();
  });
}

bool outOfSight(wxWindow* window) {
  if (coveredWhole(window)) return true;
  auto* own = window != nullptr ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)) : nullptr;
  if (own == nullptr || own == window) return false;
  if (!own->IsShown() || own->IsIconized()) return true;
  return coveredByTopLevel(window, own);
}

}  // namespace kestrane::platform
