#include "kestrane/platform/wx/KeyboardHandover.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "kestrane/platform/wx/RealizedWindow.h"

namespace kestrane::platform {
namespace {

GdkWindow* viewableGdkWindow(const wxWindow& top) {
  GdkWindow* window = realizedGdkWindow(top);
  return window != nullptr && GDK_IS_X11_WINDOW(window) && gdk_window_is_viewable(window) ? window : nullptr;
}

wxWindow* topOf(const wxWindow* window) {
  return window != nullptr ? wxGetTopLevelParent(const_cast<wxWindow*>(window)) : nullptr;
}

}  // namespace

bool handKeyboardOver(const wxWindow* going, const wxWindow* to) {
  auto* from = dynamic_cast<wxTopLevelWindow*>(topOf(going));
  auto* target = dynamic_cast<wxTopLevelWindow*>(topOf(to));
  // Only the window with the keyboard hands it on: a window closed while the player works in
  // another program takes nothing from that program.
  if (from == nullptr || target == nullptr || from == target || !from->IsActive()) return false;
  if (!target->IsShownOnScreen() || target->IsIconized()) return false;
  GdkWindow* window = viewableGdkWindow(*target);
  if (window == nullptr) return false;
  GdkDisplay* display = gdk_window_get_display(window);
  // The time of the key or click that closes the window, so that the server orders the change
  // after the window manager's last one; none (a close from a timer) is the present time.
  const guint32 time = gtk_get_current_event_time();
  // The window may go from the screen between the check and the request: its error is no fault.
  gdk_x11_display_error_trap_push(display);
  XSetInputFocus(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window), RevertToParent, time);
  gdk_x11_display_error_trap_pop_ignored(display);
  return true;
}

}  // namespace kestrane::platform
