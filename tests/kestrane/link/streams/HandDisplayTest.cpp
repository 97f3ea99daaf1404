/*
 * Runs the displays for the left hand, the right hand and the spell against a real skin engine
 * with faked windows and mouse. Server lines set the held items, and the tests read back text,
 * colours, underline and tip from the skin objects. The other half plays the mouse in both
 * directions, with links dragged from the story onto a hand and held items dragged out of one, and
 * compares the _drag commands sent or the menus asked for. Pumping of server text must stop during
 * a press and resume however it ends, because a new line could move what lies under the pointer.
 */
#include "kestrane/link/streams/HandDisplay.h"

#include <gtest/gtest.h>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/skin/Engine.h"
#include "kestrane/skin/Instance.h"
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
    // Throws away whatever was sent during the setup, so that the tests see only their own
    // commands.
    sentLines();
  }

  // The result is used unchecked by the helpers here, so the name has to exist in the skin.
  static SkinElement* object(const std::string& name) { return skinForm()->findElement(name, false); }
  static std::string shown(const std::string& hand) { return object(hand + "Text")->getText(); }

  // A link of the story's first line dragged onto the middle of a hand's drop area.
  void dragFirstLinkOnto(const std::string& hand) {
    // The drop area is measured in the main form, but the text window hears the mouse in its own
    // coordinates, so the target goes by way of the screen: form to screen, then screen to text
    // area.
    EdgeRect area;
    object(hand + "Drop")->position(skinForm()->mainForm(), area);
    const skin::Point screen =
        windows->clientToScreen(FakeFrameWindows::kMain, {(area.left + area.right) / 2, (area.top + area.bottom) / 2});
    // Tells the fake which window lies under the pointer; the drop is meant for the main window
    // although the text area hears the events.
    areas->pointerOver = FakeFrameWindows::kMain;
    const skin::Point to = areas->screenToClient(main->textArea(), screen);
    // This point lies at the start of the story's first line, so a test has to send a line that
    // begins with its link.
    main->onLeftDown({4, 8}, false, false);
    main->onMouseMove(to, true);
    main->onLeftUp(to);
  }

  // The middle of a hand's object, in the coordinates of the window the hand is drawn in.
  static skin::Point middleOf(const std::string& objectName) {
    EdgeRect area;
    object(objectName)->position(skinForm()->mainForm(), area);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  }
  static skin::WindowId handWindow() { return object("LeftHandText")->object()->instance().window(); }
  // The left button pressed on a hand's text and the pointer moved to each point, in the hand
  // window's coordinates, as the skin hears them.
  void pressHandAndMove(const std::string& hand, const std::vector<skin::Point>& moves) {
    skin::Engine& engine = skinHost->engine();
    // The button stays down when this returns; the test itself ends the press with mouseUp or
    // captureLost.
    engine.mouseDown(handWindow(), skin::button::kLeft, middleOf(hand + "Text"));
    for (const skin::Point& p : moves) engine.mouseMove(handWindow(), p);
  }

  HandDisplaysInstallation hands;
  ScrollTextWindow* main;
};

TEST_F(HandDisplayTest, TheHandsShowWhatTheServerSendsAndLinkedItemsInTheLinkColour) {
  // Read while the hand is empty, so this is the skin's own colour to compare with later.
  const ColorRef plain = object("RightHandText")->textColor();
  serverLine("<right exist='456' noun='lantern'>brass lantern</right><left>Empty</left>");
  EXPECT_EQ(shown("RightHand"), "brass lantern");
  EXPECT_EQ(shown("LeftHand"), "Empty");
  // handDisplays() is ordered left, right, spell, so index 1 is the right hand.
  ASSERT_NE(handDisplays()[1]->item(), nullptr);
  EXPECT_EQ(handDisplays()[0]->item(), nullptr) << "an item without exist is no link";
  const ColorRef link = getPresetStyle("link").color;
  // A preset may leave its colour unset, and then there is no link colour to expect.
  if (link != kNoColor) {
    EXPECT_EQ(object("RightHandText")->textColor(), link);
  }
  EXPECT_EQ(object("LeftHandText")->textColor(), plain);
  EXPECT_TRUE(paragraphs(main).empty()) << "nothing goes into the text";

  // With links switched off, the held item looks like any other.
  showLinksFlag() = false;
  updateAllHands();
  EXPECT_EQ(object("RightHandText")->textColor(), plain);
  // The flag is shared by the whole program, so it is put back for whatever runs next.
  showLinksFlag() = true;

  // The switch hides and shows the hands.
  showHandDisplays(false);
  EXPECT_FALSE(object("RightHandDrop")->object()->visible());
  showHandDisplays(true);
  EXPECT_TRUE(object("RightHandDrop")->object()->visible());
}

TEST_F(HandDisplayTest, ASelectedHeldItemTakesTheWholeSelectedLookAndLosesItWhenLetGo) {
  SkinElement* right = object("RightHandText");
  // Both skin colours are taken before an item is held, because afterwards the object carries the
  // link's look.
  const ColorRef skinText = right->textColor();
  const ColorRef skinBackground = right->backgroundColor();
  const skin::Color noLine = skin::Color::none();
  serverLine("<right exist='456' noun='lantern'>brass lantern</right>");
  const PresetStyle link = getPresetStyle("link");
  const PresetStyle selected = getPresetStyle("selectedLink");
  ASSERT_NE(selected.bgColor, kNoColor) << "the default skin gives a selected link its background";
  const auto line = [&] { return right->object()->underlineColor(); };

  EXPECT_EQ(right->textColor(), link.color);
  // A link preset without a background leaves the skin's in place. The same choice is expected
  // each time the selection ends.
  EXPECT_EQ(right->backgroundColor(), link.bgColor != kNoColor ? link.bgColor : skinBackground);
  EXPECT_NE(line(), noLine) << "a held link is underlined";

  // A click asks for its menu and selects it: the hand shows it selected at once.
  skinHost->engine().click(*right->object());
  // Compares addresses: the selected link has to be the hand's own item, not an equal copy, and
  // the display can recognise its selection by that.
  ASSERT_EQ(hoverLink(), handDisplays()[1]->item());
  EXPECT_EQ(right->textColor(), selected.color);
  EXPECT_EQ(right->backgroundColor(), selected.bgColor);

  // The menu goes: the hand shows the plain link again, whatever re-applies the settings later.
  clearHoverLine();
  EXPECT_EQ(right->textColor(), link.color);
  EXPECT_EQ(right->backgroundColor(), link.bgColor != kNoColor ? link.bgColor : skinBackground);
  // Applying the settings again must work from the present state; a remembered selection would
  // bring the selected background back.
  handDisplays()[1]->settingsChanged(0);
  EXPECT_EQ(right->backgroundColor(), link.bgColor != kNoColor ? link.bgColor : skinBackground);

  // An item that is no link has the skin's look, without a line.
  serverLine("<right>Empty</right>");
  EXPECT_EQ(right->textColor(), skinText);
  EXPECT_EQ(right->backgroundColor(), skinBackground);
  EXPECT_EQ(line(), noLine);
}

TEST_F(HandDisplayTest, ALongItemShowsOnTwoLinesAndWholeInItsTip) {
  serverLine("<left exist='41' noun='lantern'>brass lantern with a long coil of tarred rope</left>");
  const std::string lines = shown("LeftHand");
  const std::size_t end = lines.find('\n');
  ASSERT_NE(end, std::string::npos) << lines;
  // Exactly one break is allowed, so the text takes two rows. The wording of the second row is
  // left open, since only the tip and text() have to be complete.
  EXPECT_EQ(lines.find('\n', end + 1), std::string::npos) << lines;
  EXPECT_EQ(lines.substr(0, end + 1), "brass lantern\n");
  EXPECT_EQ(object("LeftHandText")->object()->toolTip(), "brass lantern with a long coil of tarred rope");
  EXPECT_EQ(handDisplays()[0]->text(), "brass lantern with a long coil of tarred rope");

  serverLine("<left>Empty</left>");
  EXPECT_EQ(shown("LeftHand"), "Empty");
  // A short item needs no tip, and the long one's must not linger on the empty hand.
  EXPECT_EQ(object("LeftHandText")->object()->toolTip(), "");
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
    // The same link is dragged in each round, so only the target differs. The number after # is
    // the link's exist value, and the spell takes no drop at all.
    dragFirstLinkOnto(c.hand);
    EXPECT_EQ(sentLines(), c.sent) << c.hand;
  }
}

TEST_F(HandDisplayTest, AClickOnAHeldLinkedItemAsksForItsMenuAndOnAPlainOneDoesNothing) {
  serverLine("<right exist='456' noun='lantern'>brass lantern</right><left>Empty</left>");
  skinHost->engine().click(*object("RightHandText")->object());
  skinHost->engine().click(*object("LeftHandText")->object());
  // A menu request is recorded as exist and noun, here "456 lantern". The single entry also shows
  // that the click on the empty left hand asked for nothing.
  EXPECT_EQ(actions->menus, std::vector<std::string>{"456 lantern"});
  showLinksFlag() = false;
  skinHost->engine().click(*object("RightHandText")->object());
  showLinksFlag() = true;
  EXPECT_EQ(actions->menus.size(), 1u) << "with links off the item is plain text";
}

TEST_F(HandDisplayTest, AHeldItemDraggedOntoTheOtherHandOrALinkInTheTextIsSentAsItsDrag) {
  // The gem has to open the story's first line, because the drop point is computed from the
  // position {4, 8} in the text area.
  serverLine("<a exist='456' noun='gem'>gem</a> glows.");
  serverLine("<left exist='41' noun='lantern'>brass lantern</left><right>Empty</right>");
  sentLines();
  const skin::WindowId window = handWindow();
  const skin::Point overRight = middleOf("RightHandDrop");
  // The gem in the story, where the text area sits on the screen.
  const skin::Point overGem = windows->screenToClient(window, areas->clientToScreen(main->textArea(), {4, 8}));
  const struct {
    const char* onto;
    skin::WindowId pointerOver;
    skin::Point at;
    std::vector<std::string> sent;
  } cases[] = {
      {"the right hand", window, overRight, {"<c>_drag #41 right"}},
      {"a link in the text", main->textArea(), overGem, {"<c>_drag #41 #456"}},
      {"its own hand", window, middleOf("LeftHandDrop"), {}},
      {"the spell", window, middleOf("SpellHandDrop"), {}},
  };
  for (const auto& c : cases) {
    // Set anew for each case, so that the pause seen below comes from this press and not from the
    // one before.
    ServerInterface::instance().setPumpEnabled(true);
    areas->pointerOver = c.pointerOver;
    const skin::Point start = middleOf("LeftHandText");
    // Two pixels sideways stay below the three that start a drag. Pumping is paused by the press
    // already, before it is known whether a drag will follow.
    pressHandAndMove("LeftHand", {{start.x + 2, start.y}});
    EXPECT_FALSE(ServerInterface::instance().isPumpEnabled()) << c.onto << ": no server text moves the windows";
    EXPECT_TRUE(areas->dragText.empty()) << c.onto << ": not yet three pixels";
    // Goes straight to the target, far past the threshold: this one move starts the drag and also
    // shows the highlight for the place reached.
    skinHost->engine().mouseMove(window, c.at);
    EXPECT_EQ(areas->dragText, "brass lantern") << c.onto;
    EXPECT_EQ(areas->capture, window) << c.onto;
    // Highlights are checked only while the pointer is over the hands' window. Places that would
    // refuse the item show "DropsOff".
    if (c.pointerOver == window) {
      EXPECT_EQ(skinForm()->dropHighlight(), c.sent.empty() ? "DropsOff" : "RightHandHighlight") << c.onto;
    }
    // Releasing ends everything at once: the command if the target takes the item, the drag text,
    // the capture and the pause.
    skinHost->engine().mouseUp(window, skin::button::kLeft, c.at);
    EXPECT_EQ(sentLines(), c.sent) << c.onto;
    EXPECT_TRUE(areas->dragText.empty()) << c.onto;
    EXPECT_EQ(areas->capture, 0u) << c.onto;
    EXPECT_TRUE(ServerInterface::instance().isPumpEnabled()) << c.onto;
    EXPECT_TRUE(actions->menus.empty()) << c.onto << ": a drag is no click";
  }
}

TEST_F(HandDisplayTest, APressOnAHeldItemWithoutMovingAsksForItsMenuAndALostMouseEndsItQuietly) {
  serverLine("<left exist='41' noun='lantern'>brass lantern</left><right>Empty</right>");
  sentLines();
  ServerInterface::instance().setPumpEnabled(true);
  const skin::Point start = middleOf("LeftHandText");
  // One pixel each way is less than a drag needs, so the release counts as a click and brings the
  // menu.
  pressHandAndMove("LeftHand", {{start.x + 1, start.y + 1}});
  skinHost->engine().mouseUp(handWindow(), skin::button::kLeft, {start.x + 1, start.y + 1});
  EXPECT_EQ(actions->menus, std::vector<std::string>{"41 lantern"});

  // The desktop takes the mouse in the middle of a drag: no drop, no menu, pumping again.
  areas->pointerOver = handWindow();
  pressHandAndMove("LeftHand", {middleOf("RightHandDrop")});
  ASSERT_FALSE(areas->dragText.empty());
  // Ends the drag without a release, so the clean-up that mouseUp does elsewhere has to happen
  // here too, but without a drop.
  skinHost->engine().captureLost(handWindow());
  EXPECT_TRUE(areas->dragText.empty());
  EXPECT_TRUE(ServerInterface::instance().isPumpEnabled());
  EXPECT_FALSE(LinkDrag::instance().active());
  // The release that comes late belongs to no press any more. It is over a hand that would have
  // taken the item, so a drag still alive would send a command here.
  skinHost->engine().mouseUp(handWindow(), skin::button::kLeft, middleOf("RightHandDrop"));
  EXPECT_TRUE(sentLines().empty());
  EXPECT_EQ(actions->menus.size(), 1u);
}

TEST_F(HandDisplayTest, TheHandsOwnItemDroppedBackOnItIsNotSent) {
  serverLine("<right exist='456' noun='lantern'>brass lantern</right>");
  // Refers to the item inside the display, so no server line may change the right hand while own
  // is in use.
  const LinkData& own = *handDisplays()[1]->item();
  // The right hand refuses because it already holds this item, the left takes it, and the spell
  // refuses as it does for any link in these tests.
  EXPECT_FALSE(handDisplays()[1]->takesDrop(own));
  EXPECT_TRUE(handDisplays()[0]->takesDrop(own));
  EXPECT_FALSE(handDisplays()[2]->takesDrop(own));
}

}  // namespace
}  // namespace kestrane::test
