#include "kestrane/link/streams/HandDisplay.h"

#include <gtest/gtest.h>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/skin/Object.h"
#include "tests/kestrane/link/streams/StreamsFixture.h"

namespace kestrane::test {
namespace {

class HandDisplayTest : public StreamsFixture {
 protected:
  HandDisplayTest() : main(story()) {
    // The hands start empty, whatever an earlier test left in them.
    serverLine("<left>Empty</left><right>Empty</right><spell>None</spell>");
    updateAllHands();
    sentLines();
  }

  static SkinElement* object(const std::string& name) { return skinForm()->findElement(name, false); }
  static std::string shown(const std::string& hand) { return object(hand + "Text")->getText(); }

  // A link of the story's first line dragged onto the middle of a hand's drop area.
  void dragFirstLinkOnto(const std::string& hand) {
    EdgeRect area;
    object(hand + "Drop")->position(skinForm()->mainForm(), area);
    const skin::Point screen =
        windows->clientToScreen(FakeFrameWindows::kMain, {(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    areas->pointerOver = FakeFrameWindows::kMain;
    const skin::Point to = areas->screenToClient(main->textArea(), screen);
    main->onLeftDown({4, 8}, false, false);
    main->onMouseMove(to, true);
    main->onLeftUp(to);
  }

  HandDisplaysInstallation hands;
  ScrollTextWindow* main;
};

TEST_F(HandDisplayTest, TheHandsShowWhatTheServerSendsAndLinkedItemsInTheLinkColour) {
  const ColorRef plain = object("RightHandText")->textColor();
  serverLine("<right exist='456' noun='lantern'>brass lantern</right><left>Empty</left>");
  EXPECT_EQ(shown("RightHand"), "brass lantern");
  EXPECT_EQ(shown("LeftHand"), "Empty");
  ASSERT_NE(handDisplays()[1]->item(), nullptr);
  EXPECT_EQ(handDisplays()[0]->item(), nullptr) << "an item without exist is no link";
  const ColorRef link = getPresetStyle("link").color;
  if (link != kNoColor) {
    EXPECT_EQ(object("RightHandText")->textColor(), link);
  }
  EXPECT_EQ(object("LeftHandText")->textColor(), plain);
  EXPECT_TRUE(paragraphs(main).empty()) << "nothing goes into the text";

  // With links switched off, the held item looks like any other.
  showLinksFlag() = false;
  updateAllHands();
  EXPECT_EQ(object("RightHandText")->textColor(), plain);
  showLinksFlag() = true;

  // The switch hides and shows the hands.
  showHandDisplays(false);
  EXPECT_FALSE(object("RightHandDrop")->object()->visible());
  showHandDisplays(true);
  EXPECT_TRUE(object("RightHandDrop")->object()->visible());
}

TEST_F(HandDisplayTest, ALinkDroppedOnAHandIsSentAsADragOntoThatHandButNotOntoTheSpell) {
  serverLine("<a exist='456' noun='lantern'>lantern</a> glows.");
  const struct {
    const char* hand;
    std::vector<std::string> sent;
  } cases[] = {
      {"RightHand", {"<c>_drag #456 right"}},
      {"LeftHand", {"<c>_drag #456 left"}},
      {"SpellHand", {}},
  };
  for (const auto& c : cases) {
    dragFirstLinkOnto(c.hand);
    EXPECT_EQ(sentLines(), c.sent) << c.hand;
  }
}

TEST_F(HandDisplayTest, AClickOnAHeldLinkedItemAsksForItsMenuAndOnAPlainOneDoesNothing) {
  serverLine("<right exist='456' noun='lantern'>brass lantern</right><left>Empty</left>");
  skinHost->engine().click(*object("RightHandText")->object());
  skinHost->engine().click(*object("LeftHandText")->object());
  EXPECT_EQ(actions->menus, std::vector<std::string>{"456 lantern"});
  showLinksFlag() = false;
  skinHost->engine().click(*object("RightHandText")->object());
  showLinksFlag() = true;
  EXPECT_EQ(actions->menus.size(), 1u) << "with links off the item is plain text";
}

TEST_F(HandDisplayTest, TheHandsOwnItemDroppedBackOnItIsNotSent) {
  serverLine("<right exist='456' noun='lantern'>brass lantern</right>");
  const LinkData& own = *handDisplays()[1]->item();
  EXPECT_FALSE(handDisplays()[1]->takesDrop(own));
  EXPECT_TRUE(handDisplays()[0]->takesDrop(own));
  EXPECT_FALSE(handDisplays()[2]->takesDrop(own));
}

}  // namespace
}  // namespace kestrane::test
