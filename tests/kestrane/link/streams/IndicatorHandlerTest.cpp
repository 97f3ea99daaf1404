/*
 * Feeds server lines holding indicator tags to the client and checks what becomes of the skin
 * elements they name. A status icon takes its visibility from the tag's visible attribute, an id
 * the skin lacks only yields a debug line, and a skin part that is no status icon is refused with
 * another debug line. The fixture's constructor opens the story and puts the bottom bar in the
 * skin first, since the tests look the icon up there by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

class IndicatorHandlerTest : public StreamsFixture {
 protected:
  IndicatorHandlerTest() {
    story();
    // The status icons sit in the bottom bar.
    const WindowId bar =
        windows->createWindow(FrameWindows::Kind::Plain, FakeFrameWindows::kMain, {0, 600, 1024, 696}, nullptr);
    skinForm()->getElement(bar, "BottomBar");
  }
  static SkinElement* icon() { return skinForm()->findElement("IconKNEELING", false); }
};

TEST_F(IndicatorHandlerTest, OnlyNHidesAnyOtherValueShowsAndWithoutVisibleNothingChanges) {
  ASSERT_NE(icon(), nullptr);
  const struct {
    const char* line;
    bool visible;
  } cases[] = {
      {"<indicator id='IconKNEELING' visible='n'/>", false}, {"<indicator id='IconKNEELING'/>", false},
      {"<indicator id='IconKNEELING' visible='y'/>", true},  {"<indicator id='IconKNEELING' visible='N'/>", true},
      {"<indicator id='IconKNEELING' visible=''/>", true},   {"<indicator id='IconKNEELING' visible='n'/>", false},
  };
  // The cases share one icon and run in order, each starting from the visibility the one before
  // left. The second, without the attribute, shows that nothing changes only because the first has
  // hidden the icon.
  for (const auto& c : cases) {
    serverLine(c.line);
    EXPECT_EQ(icon()->object()->visible(), c.visible) << c.line;
  }
}

TEST_F(IndicatorHandlerTest, AnUnknownIdIsOnlyWrittenToTheDebugLog) {
  clientFlags().debugOutput = true;
  serverLine("<indicator id='IconFLYING' visible='y'/>");
  EXPECT_NE(debugText().find("skin object [IconFLYING] not found."), std::string::npos);
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_TRUE(paragraphs(story()).empty());
}

TEST_F(IndicatorHandlerTest, OnlyTheStatusIconsAreIndicatorsAndTheRestOfTheSkinStays) {
  clientFlags().debugOutput = true;
  for (const char* name : {"BottomBar", "CommandInputMode", "StatBar"}) {
    SkinElement* part = skinForm()->findElement(name, false);
    ASSERT_NE(part, nullptr) << name;
    // The tag asks for the opposite of the present state, so obeying it would be noticed whichever
    // way the part started.
    const bool before = part->object()->visible();
    serverLine(std::string("<indicator id='") + name + "' visible='" + (before ? "n" : "y") + "'/>");
    EXPECT_EQ(part->object()->visible(), before) << name;
    EXPECT_NE(debugText().find(std::string("skin object [") + name + "] is not an indicator."), std::string::npos);
  }
}

}  // namespace
}  // namespace kestrane::test
