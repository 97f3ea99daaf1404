// The server's tags around the command line: the round-time and cast-time bars on the server's
// clock, the compass, and the hold on the mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/input/CompassCommand.h"
#include "kestrane/automation/input/RoundTimeBars.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/ui/ParseColor.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture for server tags: it sets a known server time, feeds markup to the registered tag
// handlers and reads the bars back as rectangles.
class InputStateTagsTest : public InputFixture {
 protected:
  explicit InputStateTagsTest(const std::vector<std::string>& missingObjects = {}) : InputFixture(missingObjects) {
    // Drops the lines written while the fixture was built, so a test sees just its own.
    sent();
    // Tag values are absolute server seconds: from 1000, a value of 1003 means three seconds
    // ahead.
    links->setServerTime(1000);
  }

  // Hands one server element to the handler of its tag.
  void serve(const std::string& markup) {
    // The tree lives on this stack frame, so the element and root given to the handler exist only
    // during the call. A failed ASSERT leaves this helper, not the test that called it.
    TeskDomNode root;
    ASSERT_EQ(root.parse(markup), "");
    TeskDomNode* element = root.firstChild();
    ServerCommandHandler* handler = ServerInterface::instance().findHandler(element->getName());
    ASSERT_NE(handler, nullptr) << markup;
    EXPECT_EQ(handler->handle(element, &root), nullptr);
  }
  // The left edges of the blocks in the command line's area, as "x" or "x@top-bottom".
  static std::vector<int> blockXs(const EdgeRect& area = kArea) {
    // An empty result means nothing is drawn, which is not the same as no time left: a bar without
    // a usable colour counts on unseen.
    std::vector<int> xs;
    for (const auto& b : RoundTimeHandler::blocks(area)) xs.push_back(b.rect.left);
    return xs;
  }
  // Moving the clock also runs the timers that fall due, so the bars tick inside this call.
  void second() { services.clock->advance(1000); }

  static constexpr EdgeRect kArea{0, 4, 300, 26};
};

TEST_F(InputStateTagsTest, TheRoundTimeBarCountsDownOneBlockPerSecondOnTheServersClock) {
  std::vector<int> heard;
  // A third bar under its own tag: it can be found as a handler while this object lives, and its
  // callback records what the scripts would hear.
  RoundTimeHandler probe("probeTime", "probeColor", "PresetRoundTime", [&heard](int s) { heard.push_back(s); });
  serve("<roundTime value='1003'/>");
  // Three seconds left give three blocks, 13 wide with a gap of 2: left edges 2, 2 + 15 = 17 and
  // 17 + 15 = 32.
  EXPECT_EQ(blockXs(), (std::vector<int>{2, 17, 32}));
  EXPECT_TRUE(ScriptRuntime::instance().inRoundTime);
  for (const auto& b : RoundTimeHandler::blocks(kArea)) {
    EXPECT_EQ(b.rect.width(), 13);
    EXPECT_EQ(b.rect.top, 4);
    EXPECT_EQ(b.rect.bottom, 26);
    EXPECT_EQ(b.color, parseColor("skin", "PresetRoundTime", false));
  }
  second();
  EXPECT_EQ(blockXs(), (std::vector<int>{2, 17}));
  second();
  EXPECT_EQ(blockXs(), std::vector<int>{2});
  second();
  EXPECT_EQ(blockXs(), std::vector<int>{});
  EXPECT_FALSE(ScriptRuntime::instance().inRoundTime);
  // With no bar left to count, the timer must be gone too.
  EXPECT_EQ(RoundTimeHandler::runningTimers(), 0u);
  EXPECT_GT(window->repaints, 3);

  // What the scripts hear of one tag: each second left, then the end once.
  serve("<probeTime value='1006'/>");
  // Three seconds have passed since 1000, so 1006 leaves three. Five are played: the two extra
  // ones would show a second 0 if the end were reported again.
  for (int i = 0; i < 5; ++i) second();
  EXPECT_EQ(heard, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(RoundTimeHandler::runningTimers(), 0u);
}

TEST_F(InputStateTagsTest, AnEndInThePastEndsAtOnceAndIsHeardOnce) {
  std::vector<int> heard;
  RoundTimeHandler probe("probeTime", "probeColor", "PresetRoundTime", [&heard](int s) { heard.push_back(s); });
  serve("<probeTime value='990'/>");
  EXPECT_EQ(blockXs(), std::vector<int>{});
  EXPECT_EQ(RoundTimeHandler::runningTimers(), 0u);
  serve("<castTime value='1002'/>");  // keeps a timer running that ticks every bar
  // The probe ended long ago, but the cast bar's timer still runs. These ticks must not make the
  // probe report its end again.
  second();
  second();
  EXPECT_EQ(heard, std::vector<int>{0});
}

TEST_F(InputStateTagsTest, TicksFallOnTheServersWholeSeconds) {
  links->setServerTime(1000);
  services.clock->advance(400);  // 400 ms into server second 1000
  serve("<roundTime value='1002'/>");
  EXPECT_EQ(blockXs().size(), 2u);
  // 400 + 599 = 999 ms, still inside second 1000. One more millisecond starts 1001 and takes a
  // block away, so the first tick comes 600 ms after the tag, not a full second.
  services.clock->advance(599);
  EXPECT_EQ(blockXs().size(), 2u);
  services.clock->advance(1);
  EXPECT_EQ(blockXs().size(), 1u);
}

TEST_F(InputStateTagsTest, BothBarsShareTheHeightRoundTimeOnTop) {
  serve("<roundTime value='1002'/>");
  serve("<castTime value='1001'/>");
  // Round time's two blocks come first in the list, then cast time's one, so index 2 is the cast
  // bar.
  const auto blocks = RoundTimeHandler::blocks(kArea);
  ASSERT_EQ(blocks.size(), 3u);
  // mid = 15: round time from 3 to 14, cast time from 16 to 27.
  EXPECT_EQ(blocks[0].rect, (EdgeRect{2, 3, 15, 14}));
  EXPECT_EQ(blocks[1].rect, (EdgeRect{17, 3, 30, 14}));
  EXPECT_EQ(blocks[2].rect, (EdgeRect{2, 16, 15, 27}));
  EXPECT_EQ(blocks[2].color, parseColor("skin", "PresetCastTime", false));
  second();
  // At 1001 the cast bar has ended. Round time has one second left and gets the full height from 4
  // to 26 back.
  ASSERT_EQ(RoundTimeHandler::blocks(kArea).size(), 1u);
  EXPECT_EQ(RoundTimeHandler::blocks(kArea)[0].rect, (EdgeRect{2, 4, 15, 26}));
  // The blocks stop at the right edge.
  serve("<roundTime value='2000'/>");
  // 999 seconds are left, but a fourth block would start at 47, beyond the right edge at 40. The
  // third is still listed, as its left edge 32 lies inside.
  EXPECT_EQ(RoundTimeHandler::blocks({0, 0, 40, 20}).size(), 3u);  // x 2, 17, 32
}

TEST_F(InputStateTagsTest, BarColorsComeFromTheCmdlineGroupAndAnUnresolvedOneDrawsNothing) {
  // The argument chooses the bar: false is round time, true is cast time.
  EXPECT_EQ(getBarColor(false), "skin");
  EXPECT_EQ(getBarColor(true), "skin");
  input().setBarColors("", "#102030");
  EXPECT_EQ(Settings::instance()->findSection("cmdline")->getAttribute("castBarColor"), "#102030");
  EXPECT_EQ(getBarColor(true), "#102030");
  serve("<roundTime value='1002'/>");
  EXPECT_EQ(blockXs(), std::vector<int>{});  // counts, but has no colour
  EXPECT_EQ(RoundTimeHandler::roundTime().remaining(), 2);
  serve("<castTime value='1001'/>");
  // Round time still has two seconds but no colour, so the single block is cast time's.
  ASSERT_EQ(RoundTimeHandler::blocks(kArea).size(), 1u);
  EXPECT_EQ(RoundTimeHandler::blocks(kArea)[0].color, rgb(0x10, 0x20, 0x30));
}

TEST_F(InputStateTagsTest, TheCompassShowsTheListedExitsAndAClickGoes) {
  serve("<compass><dir value='n'/><dir value='se'/><dir value='up'/><dir value=''/><dir/></compass>");
  for (const char* d : CompassCommand::kDirections) {
    SkinElement* exit = bottomBar->findChild(std::string("Exit") + d, true);
    const std::string name = d;
    // Checks the unlisted directions as well: an exit is visible exactly when the tag names it.
    EXPECT_EQ(exit->visible(), name == "N" || name == "SE" || name == "Up") << d;
  }
  EXPECT_EQ(boxTexts(), Lines{});  // empty values are skipped, not looked up
  serve("<compass><dir value='nw'/></compass>");
  // Each compass tag replaces the set before it: north was shown and is now hidden.
  EXPECT_FALSE(bottomBar->findChild("ExitN", true)->visible());
  // The click sends the direction as the skin spells it, NW, though the tag wrote nw.
  skinHost->engine().click(*bottomBar->findChild("ExitNW", true)->object());
  EXPECT_EQ(sent(), Lines{"NW"});
}

// The same fixture on a skin that lacks two of the exit objects.
class CompassOnASkinWithoutSomeExitsTest : public InputStateTagsTest {
 protected:
  CompassOnASkinWithoutSomeExitsTest() : InputStateTagsTest({"ExitNE", "ExitUp"}) {}
};

TEST_F(CompassOnASkinWithoutSomeExitsTest, ExitsTheSkinLacksAndDirectionsItDoesNotKnowAreSkippedSilently) {
  serve("<compass><dir value='ne'/><dir value='n'/><dir value='up'/><dir value='xyzzy'/></compass>");
  // North stands between the two missing exits, so a missing one must not end the walk through the
  // list.
  EXPECT_TRUE(bottomBar->findChild("ExitN", false)->visible());
  // A tag with nothing but an unknown direction still clears the exits shown before.
  serve("<compass><dir value='xyzzy'/></compass>");
  EXPECT_FALSE(bottomBar->findChild("ExitN", false)->visible());
  EXPECT_EQ(boxTexts(), Lines{});
}

TEST_F(InputStateTagsTest, DirectionsAreWrittenAsTheSkinNamesThem) {
  struct Case {
    const char* server;
    const char* skin;
  };
  // The server's letter case does not matter. Compass points become capitals, while up, down and
  // out get one capital. Length does not decide it: UP becomes Up, but sE becomes SE.
  const Case cases[] = {{"ne", "NE"},     {"NW", "NW"}, {"UP", "Up"}, {"out", "Out"},
                        {"down", "Down"}, {"s", "S"},   {"sE", "SE"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CompassCommand::normalizeDirection(c.server), c.skin) << c.server;
}

TEST_F(InputStateTagsTest, TheServersPushAndPopTagsHoldTheMode) {
  serve("<pushInputState state='chat'/>");
  EXPECT_FALSE(input().commandMode());
  EXPECT_TRUE(input().inputModeLocked());
  // A push without a state holds command mode. It lies on top of the chat push, so the first pop
  // returns to chat and the second to the mode before both.
  serve("<pushInputState/>");
  EXPECT_TRUE(input().commandMode());
  serve("<popInputState/>");
  EXPECT_FALSE(input().commandMode());
  serve("<popInputState/>");
  EXPECT_TRUE(input().commandMode());
  // Each of the four steps changed the mode, so each told the server once.
  EXPECT_EQ(sent(), (Lines{"_STATE CHATMODE ON", "_STATE CHATMODE OFF", "_STATE CHATMODE ON", "_STATE CHATMODE OFF"}));
  // With nothing left to pop, the server gets an error line and the mode stays unlocked.
  serve("<popInputState/>");
  EXPECT_EQ(sent(), Lines{"_error popInputState without push"});
  EXPECT_FALSE(input().inputModeLocked());
}

}  // namespace
}  // namespace kestrane::test
