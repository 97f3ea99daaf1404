// Started without the portal's switches, the program asks to send the player to the portal.
#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class NoSwitches : public EndToEnd {
 protected:
  // Starts the program bare and answers its question with the button at that share of the box's
  // width (the box's buttons fill its bottom row: No on the left, Yes on the right).
  void answer(double buttonShare) {
    startClient({});
    ASSERT_TRUE(client->started());
    const auto box = x.waitForWindow("Kestrane", kPatience);
    ASSERT_TRUE(box.has_value()) << clientErrors();
    screenshot("no-switches-question");
    const ScreenBox where = x.box(*box);
    click(where.x + static_cast<int>(where.width * buttonShare), where.y + where.height - 14);
  }
};

TEST_F(NoSwitches, NoEndsTheProgramWithStatusZeroAndOpensNothing) {
  answer(0.25);
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(openedPages(), "");
}

TEST_F(NoSwitches, YesOpensThePortalsHomePageAndEnds) {
  answer(0.75);
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(waitForOpenedPages(), std::string(kPortal) + "\n");
}

// Where no display can be opened the program says so in one line and ends, with no message box
// it could not show and no complaint of the toolkit's.
TEST_F(NoSwitches, WithoutADisplayTheProgramSaysSoAndEnds) {
  startClient({switchesFor(4000)}, {{"DISPLAY", ":987"}});
  ASSERT_TRUE(client->started());
  EXPECT_EQ(client->waitForExit(kPatience), 1);
  EXPECT_EQ(clientErrors(), "kestrane: cannot open the display \":987\"\n");
  client.reset();  // it has ended, with the status looked at above
}

}  // namespace
}  // namespace kestrane::e2e
