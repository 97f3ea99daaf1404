// The platform tests start wx when a display is there (the test scripts run them under Xvfb),
// so that the wx layer can be tested too; its tests skip without one.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

#include "WxTestSupport.h"

namespace kestrane::test {
namespace {
bool wxReady = false;
}
bool wxAvailable() { return wxReady; }
}  // namespace kestrane::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (std::getenv("DISPLAY") != nullptr) {
    wxApp::SetInstance(new wxApp());
    kestrane::test::wxReady = wxEntryStart(argc, argv);
  }
  int result = RUN_ALL_TESTS();
  if (kestrane::test::wxReady) wxEntryCleanup();
  return result;
}
