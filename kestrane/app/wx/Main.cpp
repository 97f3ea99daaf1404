// The program "kestrane": started by the game's web portal with /G game code, /H host, /P port and
// /K login key.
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
  kestrane::setLibraryEnvironmentDefaults();
  wxApp::SetInstance(new kestrane::KestraneApp(kestrane::commandLineOf(argc, argv)));
  return wxEntry(argc, argv);
}
