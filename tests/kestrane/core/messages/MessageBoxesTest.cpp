#include <gtest/gtest.h>

#include <cerrno>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;
using Events = std::vector<std::string>;

// Appended to pop-ups only; plain messages and yes/no questions keep their text unchanged.
const std::string kMore = "\r\n\r\nDo you want to see more popup messages this run?";

TEST(MessageBoxes, PopupPausesThePumpWhileUp) {
  test::ClientTestServices s;
  // The hook writes into the link's own event list, which gives the box a place in the order of
  // the pump events.
  s.boxes->onShow([&](const platform::BoxRequest&) { s.link->events.push_back("box"); });
  showPopupMessage("It broke", "Error");
  EXPECT_EQ(s.link->events, (Events{"pump off", "box", "pump on"}));
  ASSERT_EQ(s.boxes->shown().size(), 1u);
  const auto& box = s.boxes->shown()[0].request;
  EXPECT_EQ(box.title, "Error");
  EXPECT_EQ(box.text, "It broke" + kMore);
  EXPECT_EQ(box.icon, BoxIcon::Question);
  EXPECT_EQ(box.buttons, BoxButtons::YesNo);
}

TEST(MessageBoxes, NoSwitchesPopupsOffButNoticesGoOn) {
  test::ClientTestServices s;
  // With this window named, notices show up in the event list; the test above leaves it out and
  // sees pump events only.
  s.link->streamWindows = {"smain"};
  s.boxes->answerNext(BoxAnswer::No);
  showPopupMessage("first", "Error");
  showPopupMessage("second", "Error");
  EXPECT_EQ(s.boxes->shown().size(), 1u);
  EXPECT_FALSE(clientFlags().popupsEnabled);
  // Once off, no box, but every notice still reaches the main window.
  EXPECT_EQ(s.link->events, (Events{"[smain] \n", "[smain] *\n", "[smain] * first\n", "[smain] *\n", "pump off",
                                    "pump on", "[smain] \n", "[smain] *\n", "[smain] * second\n", "[smain] *\n"}));
  // Other boxes are not affected.
  showMessage("T", "info");
  EXPECT_EQ(s.boxes->shown().size(), 2u);
}

TEST(MessageBoxes, NoSecondPopupWhileOneIsUp) {
  test::ClientTestServices s;
  int inner = 0;
  s.boxes->onShow([&](const platform::BoxRequest&) {
    // The counter limits nesting to one level, so the hook cannot call itself without end if a
    // nested box does appear.
    if (inner++ == 0) showPopupMessage("nested", "Error");
  });
  showPopupMessage("outer", "Error");
  EXPECT_EQ(s.boxes->shown().size(), 1u);
  EXPECT_FALSE(clientFlags().popupShowing);
}

TEST(MessageBoxes, NestedBoxDoesNotResumeThePumpUnderTheOuterOne) {
  test::ClientTestServices s;
  int calls = 0;
  s.boxes->onShow([&](const platform::BoxRequest&) {
    if (calls++ == 0) showMessage("Inner", "x");
  });
  showMessage("Outer", "y");
  // Both boxes pause the pump, but only the closing of the outer one resumes it: two offs, one on.
  EXPECT_EQ(s.link->events, (Events{"pump off", "pump off", "pump on"}));
}

TEST(MessageBoxes, QuietHoldsInformationBack) {
  for (bool debugOn : {true, false}) {
    // Built anew for each pass, so boxes and log text from the first do not count in the second.
    test::ClientTestServices s;
    clientFlags().debugOutput = debugOn;
    setMessagesQuiet(true);
    showMessage("Info", "held");
    EXPECT_TRUE(s.boxes->shown().empty());
    setMessagesQuiet(false);
    if (debugOn) {
      ASSERT_EQ(s.boxes->shown().size(), 1u);
      // The held text itself is not shown again. Ending quiet raises one pop-up that points to the
      // debug window, and only if debug output was there to receive the message.
      EXPECT_EQ(s.boxes->shown()[0].request.text, "Check debug window for errors" + kMore);
      EXPECT_EQ(s.boxes->shown()[0].request.title, "Error");
      EXPECT_EQ(s.debug->text(), "Message: held\n");
      setMessagesQuiet(false);  // signalled once
      EXPECT_EQ(s.boxes->shown().size(), 1u);
    } else {
      EXPECT_TRUE(s.boxes->shown().empty());
      EXPECT_EQ(s.debug->text(), "");
    }
    showMessage("Info", "now");
    // The last box is taken because the passes differ in number: two boxes with debug output on,
    // one with it off.
    EXPECT_EQ(s.boxes->shown().back().request.text, "now");
    EXPECT_EQ(s.boxes->shown().back().request.icon, BoxIcon::Information);
  }
}

TEST(MessageBoxes, AskYesNo) {
  test::ClientTestServices s;
  clientFlags().debugOutput = true;
  s.boxes->answerNext(BoxAnswer::Yes);
  s.boxes->answerNext(BoxAnswer::No);
  EXPECT_TRUE(askYesNo("Sure?", "Delete it"));
  EXPECT_FALSE(askYesNo("Sure?", "Delete it"));
  EXPECT_EQ(s.boxes->shown()[0].request.text, "Delete it");  // no pop-up question appended
  EXPECT_EQ(s.debug->text(), "Message: Delete it\nMessage: Delete it\n");
  // A No here leaves pop-ups on.
  EXPECT_TRUE(clientFlags().popupsEnabled);
}

TEST(MessageBoxes, FatalErrorEndsTheProcessOnce) {
  test::ClientTestServices s;
  int boxes = 0;
  s.boxes->onShow([&](const platform::BoxRequest&) {
    // A second fatal error from inside the first box (a timer of its modal loop).
    if (boxes++ == 0) fatalError("second");
  });
  fatalError("first");
  // The second error comes from inside the first box, so this order shows that an error is logged
  // before its box opens.
  EXPECT_EQ(s.debug->text(), "Fatal:first\nFatal:second\n");
  ASSERT_EQ(s.boxes->shown().size(), 2u);
  EXPECT_EQ(s.boxes->shown()[0].request.title, "Critical Error");
  EXPECT_EQ(s.boxes->shown()[0].request.icon, BoxIcon::Warning);
  EXPECT_EQ(s.boxes->shown()[0].request.buttons, BoxButtons::Ok);
  EXPECT_EQ(s.process->exitCodes(), (std::vector<int>{1}));
  // Pumping stays paused; quit is sent once, without echo.
  EXPECT_EQ(s.link->events, (Events{"pump off", "pump off", "quit"}));
  EXPECT_TRUE(clientFlags().shuttingDown);
}

TEST(MessageBoxes, ReportWindowsError) {
  test::ClientTestServices s;
  clientFlags().debugOutput = true;
  // Set directly before the call, since other library calls may change it.
  errno = ENOENT;
  reportWindowsError("open settings");
  EXPECT_EQ(errno, 0);
  ASSERT_EQ(s.boxes->shown().size(), 1u);
  EXPECT_EQ(s.boxes->shown()[0].request.text, "Windows error:\r\nopen settings" + kMore);
  EXPECT_EQ(s.boxes->shown()[0].request.title, "Error");
  // The system's own wording goes to the log, not into the box; only its beginning is compared.
  EXPECT_NE(s.debug->text().find("open settings: No such file"), std::string::npos);
}

TEST(DebugLog, OnlyWhileDebugOutputIsOn) {
  test::ClientTestServices s;
  debugMessage("hidden", true);
  EXPECT_EQ(s.debug->text(), "");
  EXPECT_TRUE(s.link->events.empty());
  clientFlags().debugOutput = true;
  debugMessage("part", false);
  logNumber(-42, true);
  // The flag decides about the line end, so both calls share one line in the log while the link
  // gets them as two events.
  EXPECT_EQ(s.debug->text(), "part-42\n");
  EXPECT_EQ(s.link->events, (Events{"[sdebug] part", "[sdebug] -42\n"}));
}

}  // namespace
}  // namespace kestrane
