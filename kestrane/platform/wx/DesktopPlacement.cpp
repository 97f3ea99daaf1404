#include "kestrane/platform/wx/DesktopPlacement.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <wx/window.h>

#include "kestrane/platform/wx/RealizedWindow.h"

namespace kestrane::platform {

bool placedByDesktop(const wxWindow& top) {
  GdkWindow* window = realizedGdkWindow(top);
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return false;
  // The toolkit counts the window mapped from its own request on; the server, only once the
  // manager has mapped the frame around it.
  GdkDisplay* display = gdk_window_get_display(window);
  XWindowAttributes attributes{};
  gdk_x11_display_error_trap_push(display);
  const Status got = XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(display), GDK_WINDOW_XID(window), &attributes);
  gdk_x11_display_error_trap_pop_ignored(display);
  return got != 0 && attributes.map_state == IsViewable;
}

}  // namespace kestrane::platform
