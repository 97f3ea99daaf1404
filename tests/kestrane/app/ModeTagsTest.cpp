// The server's mode tags as the program handles them: the link's game mode and markup phase, the
// command line's input state, and what shows around the story window.
#include <gtest/gtest.h>

#include "kestrane/app/ModeTags.h"
#include "tests/kestrane/link/server/LinkFixture.h"

namespace kestrane::test {
namespace {

class RecordingSurroundings : public Surroundings {
 public:
  explicit RecordingSurroundings(Lines& log) : log_(log) {}
  void setPanelGroupsHidden(bool hidden) override { log_.push_back(hidden ? "panels hidden" : "panels shown"); }
  void setHandDisplaysVisible(bool visible) override { log_.push_back(visible ? "hands shown" : "hands hidden"); }
  void setQuickBarVisible(bool visible) override { log_.push_back(visible ? "quick bar shown" : "quick bar hidden"); }
  void setStatusBarVisible(bool visible) override {
    log_.push_back(visible ? "status bar shown" : "status bar hidden");
  }
  void setStoryMaximized(bool on) override { log_.push_back(on ? "story maximized" : "story normal"); }

 private:
  Lines& log_;
};

class ModeTagsTest : public LinkFixture {
 protected:
  RecordingSurroundings surroundings{events};
  ModeTags tags{surroundings};
};

const Lines kEverythingShown{"panels shown", "hands shown", "quick bar shown", "status bar shown", "story normal"};

TEST_F(ModeTagsTest, ModeLeavesAndReentersGameModeAndWithItTheMarkupPhase) {
  // The client starts in game mode: the first switch changes nothing.
  receive("Welcome\r\n<mode id=\"GAME\"/>\n");
  EXPECT_TRUE(server().isMarkupMode());
  EXPECT_EQ(takeEvents(), Lines{});

  // Another id: plain text again, the command line held in command mode.
  receive("<mode id=\"LOGIN\"/>\nPassword: <b>\n");
  EXPECT_FALSE(server().isMarkupMode());
  EXPECT_EQ(takeEvents(), (Lines{"input state pushed"}));
  EXPECT_EQ(output->lines("smain"), (Lines{"Welcome", "Password: &lt;b&gt;"}));

  // Back: the mode text switches the markup on and its handler restores everything.
  receive("<mode id=\"GAME\"/>\n");
  EXPECT_TRUE(server().isMarkupMode());
  Lines back{"input state popped"};
  back.insert(back.end(), kEverythingShown.begin(), kEverythingShown.end());
  EXPECT_EQ(takeEvents(), back);

  // Leaving with "maximize": the story window takes the screen.
  receive("<mode id=\"CHARGEN\" maximize=\"\"/>\n");
  EXPECT_EQ(takeEvents(), (Lines{"input state pushed", "panels hidden", "hands hidden", "quick bar hidden",
                                 "status bar hidden", "story maximized"}));
}

TEST_F(ModeTagsTest, MonopolizeHidesWhatItsAttributesDoNotKeep) {
  receiveMarkup("<monopolize id=\"main\" showHands=\"no\"/>\n");
  EXPECT_EQ(takeEvents(),
            (Lines{"panels hidden", "hands shown", "quick bar hidden", "status bar hidden", "story maximized"}));
  receiveMarkup("<monopolize id=\"main\" showPanels=\"\" showQuickLinks=\"\" showStatBar=\"\"/>\n");
  EXPECT_EQ(takeEvents(),
            (Lines{"panels shown", "hands hidden", "quick bar shown", "status bar shown", "story maximized"}));
  receiveMarkup("<monopolize/>\n");
  EXPECT_EQ(takeEvents(),
            (Lines{"panels shown", "story normal", "hands shown", "quick bar shown", "status bar shown"}));
  receiveMarkup("<monopolize id=\"side\"/>\n");
  EXPECT_EQ(takeEvents(), Lines{});
  EXPECT_TRUE(debugSaid("only main supported currently <monopolize id=\"side\"/>"));
}

}  // namespace
}  // namespace kestrane::test
