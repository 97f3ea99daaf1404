// The program "kestrane": started by the game's web portal with /G game code, /H host, /P port and
// /K login key.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>

#include "kestrane/app/LibraryFolders.h"
#include "kestrane/app/Switches.h"
#include "kestrane/app/wx/KestraneApp.h"

int main(int argc, char** argv) {
  // Placing windows needs X11; under Wayland GTK still reaches it through XWayland.
  ::setenv("GDK_BACKEND", "x11", 1);
  // The client draws nothing through OpenGL: without this GTK loads and probes the GL drivers
  // (and with them a compiler) when it opens the display, a good part of the start-up's time.
  ::setenv("GDK_GL", "disable", 0);
  // Without a display the toolkit cannot start, and its own complaint would go to a message box
  // that cannot show either: say it plainly and end. (Opening the display through the toolkit here
  // would let it set the locale, which the program leaves as it is.)
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    if (name != nullptr)
      std::fprintf(stderr, "kestrane: cannot open the display \"%s\"\n", name);
    else
      std::fprintf(stderr, "kestrane: cannot open the display (DISPLAY is not set)\n");
    return EXIT_FAILURE;
  }
  XCloseDisplay(display);
  kestrane::setLibraryEnvironmentDefaults();
  wxApp::SetInstance(new kestrane::KestraneApp(kestrane::commandLineOf(argc, argv)));
  return wxEntry(argc, argv);
}
