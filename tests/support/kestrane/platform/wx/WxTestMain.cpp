// The start-up of every wx test program: wx's GUI comes up once, before the tests, when a display
// is there; tests that need it fail or skip without one.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <cstdlib>

#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {
bool wxReady = false;
}
bool wxAvailable() { return wxReady; }
}  // namespace kestrane::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Views run on GTK's X11 back end, and sounds into no device, unless the caller says otherwise.
  setenv("GDK_BACKEND", "x11", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::getenv("DISPLAY") != nullptr) {
    // A real GUI application object, so that GTK is initialised (a console one would not be).
    wxApp::SetInstance(new wxApp());
    kestrane::test::wxReady = wxEntryStart(argc, argv);
    // A broken assertion of wx fails the test that hit it; the toolkit's own box would wait for a
    // click that never comes.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
          ADD_FAILURE_AT(file.utf8_str(), line)
              << "wx assertion " << cond.utf8_str() << " failed in " << func.utf8_str() << ": " << msg.utf8_str();
        });
  }
  int result = RUN_ALL_TESTS();
  if (kestrane::test::wxReady) wxEntryCleanup();
  return result;
}
