// The program's handler of the toolkit's assertions: a broken one becomes a debug line, no box,
// and the handler it replaced comes back when it goes.
#include "kestrane/app/wx/ToolkitAssertions.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>

#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

wxAssertHandler_t currentAssertHandler() {
  const wxAssertHandler_t handler = wxSetAssertHandler(nullptr);
  wxSetAssertHandler(handler);
  return handler;
}

TEST(ToolkitAssertionLog, AToolkitAssertionBecomesADebugLineAndTheReplacedHandlerComesBack) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  ClientTestServices services;
  const wxAssertHandler_t before = currentAssertHandler();
  {
    ToolkitAssertionLog log;
    EXPECT_NE(currentAssertHandler(), before);
    // One of the toolkit's own assertions, as a picture that did not decode meets them.
    const wxImage none;
    EXPECT_EQ(none.GetData(), nullptr);
    const std::string& text = services.debug->text();
    EXPECT_NE(text.find("Toolkit assertion failed: \"IsOk()\" in GetData ("), std::string::npos) << text;
    EXPECT_NE(text.find("image.cpp:"), std::string::npos) << text;
    EXPECT_NE(text.find("): invalid image\n"), std::string::npos) << text;
  }
  EXPECT_EQ(currentAssertHandler(), before);
}

}  // namespace
}  // namespace kestrane::test
