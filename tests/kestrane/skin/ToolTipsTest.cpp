// Which tooltip is up as the pointer moves over two bound windows: a main form whose top bar has
// tips, and a bar window inside it with a compass whose exits have tips and whose frame has none.
#include "kestrane/skin/ToolTips.h"
#include "tests/kestrane/skin/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace kestrane::skin {
namespace {

using testing::parseSkin;

class ToolTipsTest : public ::testing::Test {
 protected:
  static constexpr WindowId kMain = 1, kBar = 2;

  ToolTipsTest() {
    engine.use(parseSkin(R"(<skin>
      <form name="Main" size="300,200">
        <button name="Options" rect="10,10,60,20" tooltip="Options"/>
        <button name="Panels" rect="250,10,20,20" tooltip="Show or hide the right panels"/>
      </form>
      <form name="Bar" size="300,50">
        <container name="Compass" rect="200,0,100,50">
          <button name="ExitN" rect="30,0,30,20" tooltip="Go n"/>
          <button name="ExitS" rect="30,25,30,20" tooltip="Go s"/>
        </container>
      </form></skin>)"));
    engine.bind(kMain, "Main");
    engine.bind(kBar, "Bar");
  }

  // The pointer at a point of a window, `millis` after the start.
  void move(WindowId window, Point p, std::int64_t millis) {
    const Object* owner = engine.instanceOf(window)->toolTipOwnerAt(p);
    tips.pointerAt(window, owner, owner ? owner->toolTip() : std::string(), millis);
    tips.tick(millis);
  }
  std::string shown() const { return tips.shown() ? tips.shown()->text : std::string(); }

  Engine engine;
  ToolTipTracker tips{500};
};

TEST_F(ToolTipsTest, ATipComesUpAfterTheRestAndNamesTheControlUnderThePointer) {
  move(kMain, {255, 15}, 0);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(tips.due(), std::optional<std::int64_t>(500));
  move(kMain, {260, 20}, 300);  // moving on the same control does not start the wait again
  tips.tick(499);
  EXPECT_EQ(shown(), "");
  tips.tick(500);
  EXPECT_EQ(shown(), "Show or hide the right panels");
  EXPECT_EQ(tips.shown()->window, kMain);

  // Into the bar window: over the compass's frame, which has no tip, none is up.
  tips.pointerLeft(kMain);
  move(kBar, {210, 22}, 600);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(tips.due(), std::nullopt);
  // On an exit after a rest: that exit's tip; from there straight onto the next one: at once.
  move(kBar, {40, 10}, 700);
  move(kBar, {240, 10}, 800);
  EXPECT_EQ(shown(), "");
  tips.tick(1300);
  EXPECT_EQ(shown(), "Go n");
  move(kBar, {240, 30}, 1400);
  EXPECT_EQ(shown(), "Go s");
  EXPECT_EQ(tips.shown()->window, kBar);
}

TEST_F(ToolTipsTest, ATipGoesWithThePointerAndWithAPressOrAMenuUntilThePointerComesBack) {
  const Point options{20, 15}, nothing{150, 100};
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown;
  };
  const Step steps[] = {
      {"rest on Options", [&] { move(kMain, options, 0), tips.tick(500); }, "Options"},
      {"off every control", [&] { move(kMain, nothing, 600); }, ""},
      {"back, rested", [&] { move(kMain, options, 700), tips.tick(1200); }, "Options"},
      {"out of the window", [&] { tips.pointerLeft(kMain); }, ""},
      {"back, rested", [&] { move(kMain, options, 1300), tips.tick(1800); }, "Options"},
      {"a press", [&] { tips.dismiss(); }, ""},
      {"still on it, rested",
       [&] {
         move(kMain, {21, 16}, 1900), tips.tick(3000);
       },
       ""},
      {"off and back, rested", [&] { move(kMain, nothing, 3100), move(kMain, options, 3200), tips.tick(3700); },
       "Options"},
      {"a menu opens", [&] { tips.dismiss(); }, ""},
      {"the menu closes over it", [&] { tips.dismiss(), move(kMain, options, 5000), tips.tick(6000); }, ""},
      {"its window goes",
       [&] {
         move(kMain, {255, 15}, 6100), tips.tick(6600), tips.windowGone(kMain);
       },
       ""},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(shown(), step.shown) << step.what;
  }
  EXPECT_EQ(tips.due(), std::nullopt);
}

}  // namespace
}  // namespace kestrane::skin
