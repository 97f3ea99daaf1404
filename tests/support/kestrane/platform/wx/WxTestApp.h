#pragma once
// Starts wx's GUI once per test program, for tests that draw or make windows (under Xvfb).
#include <wx/app.h>
#include <wx/init.h>

namespace kestrane::test {

// True when the toolkit is up; the first call starts it and it stays up until the program ends.
inline bool ensureWxApp() {
  static const bool started = [] {
    if (wxTheApp) return true;
    // A real GUI application object, so GTK is initialised (a console one would not be).
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char name[] = "kestrane-tests";
    char* argv[] = {name, nullptr};
    return wxEntryStart(argc, argv);
  }();
  return started;
}

}  // namespace kestrane::test
