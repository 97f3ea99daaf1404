#include <gtest/gtest.h>

#include "kestrane/core/messages/Reports.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/messages/RecordingReports.h"

namespace kestrane {
namespace {

// The application's policy is the boxes themselves: the pop-up question and the message box,
// with their texts as the data layer gives them. Another policy takes the reports while it is
// installed, and the boxes come back when it ends.
TEST(Reports, TheApplicationsPolicyShowsTheBoxesAndAnInstalledOneTakesTheirPlace) {
  test::ClientTestServices s;
  reports().popup("bad XML: <a b=1>", "Error");
  reports().message("Error", "settings file corrupt");
  ASSERT_EQ(s.boxes->shown().size(), 2u);
  EXPECT_EQ(s.boxes->shown()[0].request.text,
            "bad XML: <a b=1>\r\n\r\nDo you want to see more popup messages this run?");
  EXPECT_EQ(s.boxes->shown()[1].request.text, "settings file corrupt");
  {
    test::RecordingReports recorded;
    reports().popup("bad color index [@9]", "Error");
    reports().message("Error", "Didn't receive settings from the server");
    EXPECT_EQ(recorded.texts(),
              (std::vector<std::string>{"bad color index [@9]", "Didn't receive settings from the server"}));
    {
      ReportPolicyInstallation quiet(std::make_shared<QuietReports>());
      reports().popup("unheard", "Error");
    }
    EXPECT_EQ(recorded.reported().size(), 2u);
  }
  EXPECT_EQ(s.boxes->shown().size(), 2u);
  reports().message("Error", "back to the boxes");
  EXPECT_EQ(s.boxes->shown().size(), 3u);
}

}  // namespace
}  // namespace kestrane
