#pragma once
// The toolkit's drawing window behind a wx window, for the few questions only it or the display
// server can answer.
#include <gdk/gdk.h>

class wxWindow;

namespace kestrane::platform {

// The window's GDK window once the toolkit has made it; none before (or for a window without one).
GdkWindow* realizedGdkWindow(const wxWindow& window);

}  // namespace kestrane::platform
