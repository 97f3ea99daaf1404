// Content windows: flags from the server's definition, their settings element, first placement,
// visibility, activation and the context menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/link/windows/WindowFlags.h"
#include "tests/kestrane/link/windows/WindowsFixture.h"

namespace kestrane::test {
namespace {

TEST(ReadWindowFlags, EachPresentAttributeSetsOrClearsItsBits) {
  struct Case {
    const char* markup;
    // The flags before the element is read; bits that no attribute speaks of must come through
    // unchanged.
    std::uint32_t given;
    std::uint32_t expected;
  };
  // The resident attribute moves the save bit along with its own, yet a save attribute beside it
  // has the last word: resident='true' save='false' leaves kWindowResident alone. The noResize and
  // noDock attributes work the other way round, so 'true' clears bits and 'false' sets them.
  const Case cases[] = {
      {"<w/>", 0x3F, 0x3F},
      {"<w resident='true'/>", 0, kWindowResident | kWindowSave},
      {"<w resident='false'/>", 0x3F, 0x3F & ~(kWindowResident | kWindowSave)},
      {"<w resident='no'/>", 0, kWindowResident | kWindowSave},  // only "false" is off
      {"<w save=''/>", 0, kWindowSave},
      {"<w resident='true' save='false'/>", 0, kWindowResident},
      {"<w noResize='true'/>", kWindowResizable, 0},
      {"<w noResize='false'/>", 0, kWindowResizable},
      {"<w noDock='true'/>", 0x3F, 0x3F & ~(kWindowDockable | kWindowDetachable)},
      {"<w noDock='false'/>", 0, kWindowDockable | kWindowDetachable},
  };
  for (const Case& c : cases) {
    auto root = TeskDomNode::createElement("root");
    // parse() returns its error text, so an empty string means success.
    ASSERT_EQ(root->parse(c.markup), "");
    EXPECT_EQ(readWindowFlags(root->firstChild(), c.given), c.expected) << c.markup;
  }
  // Without an element the given flags come back as they are.
  EXPECT_EQ(readWindowFlags(nullptr, 0x12), 0x12u);
}

class ContentWindowTest : public WindowsFixture {};

TEST_F(ContentWindowTest, AResidentWindowMadeDuringSetupStartsHiddenAndLaterOnesVisible) {
  // Made before endSetup has been handled, so with nothing stored for it the window gets "f"
  // written as its visibility.
  auto early = std::make_unique<TestWindow>(kWindowResident | kWindowSave, "searly");
  EXPECT_EQ(attribute("stream", "searly", "vis"), "f");
  EXPECT_FALSE(early->isVisibleSetting());

  auto element = TeskDomNode::createElement("endSetup");
  // Setup ends the way the server ends it, through the registered command handler, which also has
  // the windows placed once.
  ServerCommandRegistry::find("endSetup")->handle(element.get(), element.get());
  EXPECT_TRUE(ContentWindow::setupDone());
  EXPECT_EQ(hooks->placements, 1);

  auto late = std::make_unique<TestWindow>(kWindowResident | kWindowSave, "slate");
  // After setup no visibility is written at all; a missing "vis" reads as visible.
  EXPECT_EQ(entry("stream", "slate")->queryAttribute("vis"), std::nullopt);
  EXPECT_TRUE(late->isVisibleSetting());
  // A stored choice of the user holds either way.
  EXPECT_EQ(attribute("stream", "smain", "vis"), "t");
  auto story = std::make_unique<TestWindow>(kWindowResident | kWindowSave, "smain");
  EXPECT_TRUE(story->isVisibleSetting());
}

TEST_F(ContentWindowTest, ANonResidentWindowForgetsAStoredVisibility) {
  // Makes sure there is a stored value to forget; without it the check below would pass even if
  // nothing were removed.
  ASSERT_EQ(attribute("stream", "sroom", "vis"), "t");
  auto room = std::make_unique<TestWindow>(kWindowSave, "sroom");
  EXPECT_EQ(entry("stream", "sroom")->queryAttribute("vis"), std::nullopt);
}

TEST_F(ContentWindowTest, TheSettingsElementIsStampedWithTheDayOrPrivateWhenNotSaved) {
  auto saved = std::make_unique<TestWindow>(kWindowSave, "sstamp");
  TeskDomNode* node = saved->getSettingsNode();
  EXPECT_EQ(node, entry("stream", "sstamp"));
  EXPECT_EQ(node->getName(), "w");
  // 1700000000000 ms after 1970 is day 19675.
  EXPECT_EQ(node->getAttribute("ts"), "19675");

  // Drops what the saved window recorded, so that the empty result below speaks for the unsaved
  // one alone.
  takeRecords();
  // Without kWindowSave no entry is made in the settings; the window works on an element of its
  // own named "dummy" instead.
  auto unsaved = std::make_unique<TestWindow>(kWindowDockable, "sprivate");
  EXPECT_EQ(entry("stream", "sprivate"), nullptr);
  EXPECT_EQ(unsaved->getSettingsNode()->getName(), "dummy");
  unsaved->setDetached(false);
  EXPECT_EQ(takeRecords(), "") << "edits of a private element are never recorded";
}

TEST_F(ContentWindowTest, ADefinitionsForcedLocationBeatsTheSettings) {
  makeGroups();
  auto w = std::make_unique<TestWindow>(kFloating, "sforced");
  // The stored place contradicts the definition, so the panel in the left group can only come from
  // 'force-left'.
  entry("stream", "sforced")->setAttribute("location", "center");
  BaseFrame* frame = w->loadPlacement(definition("<streamWindow id='forced' location='force-left'/>").get());
  auto* panel = dynamic_cast<PanelFrame*>(frame);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->group(), left.get());
  EXPECT_EQ(w->frame(), frame);
  EXPECT_TRUE(lines.written().empty());
}

TEST_F(ContentWindowTest, ABadLocationFromTheServerIsReportedAndTheWindowFloats) {
  ServerInterface::instance().sendCommand("", false, false);  // the report count starts afresh
  // Throws away what the empty command itself wrote, so that the report is the only line counted
  // below.
  lines.take();
  auto w = std::make_unique<TestWindow>(kFloating, "sbad");
  auto def = definition("<streamWindow id='bad' location='top'/>");
  BaseFrame* frame = w->loadPlacement(def.get());
  EXPECT_NE(dynamic_cast<FloatFrame*>(frame), nullptr);
  ASSERT_EQ(lines.written().size(), 1u);
  EXPECT_EQ(lines.written()[0], "<c>_error bad location in " + def->getMarkup() + "\n");

  // The same value stored in the settings is the user's: nothing is reported.
  auto stored = std::make_unique<TestWindow>(kFloating, "sstored");
  entry("stream", "sstored")->setAttribute("location", "top");
  // A null definition leaves only the settings to place the window, and the count below still
  // holds just the earlier report.
  EXPECT_NE(dynamic_cast<FloatFrame*>(stored->loadPlacement(nullptr)), nullptr);
  EXPECT_EQ(lines.written().size(), 1u);
}

TEST_F(ContentWindowTest, TheCenterPlacementUsesTheStoredGeometryAndTheStoredSize) {
  // The 200 by 100 given here must lose against the stored 300 by 150.
  auto w = std::make_unique<TestWindow>(kFloating, "sgeo", 200, 100);
  TeskDomNode* node = entry("stream", "sgeo");
  node->setAttribute("x", "120");
  node->setAttribute("y", "auto");
  node->setAttribute("width", "300");
  node->setAttribute("height", "150");
  auto* frame = dynamic_cast<FloatFrame*>(w->loadPlacement(nullptr));
  ASSERT_NE(frame, nullptr);
  const EdgeRect at = windows->rect(frame->windowId());
  // The skin adds 2 pixels to the width and 33 to the height, so the right edge is 120 + 300 + 2 =
  // 422 and the bottom 150 + 33 = 183. The "auto" y comes out as 0.
  EXPECT_EQ(at, (EdgeRect{120, 0, 120 + 300 + 2, 150 + 33}));
  EXPECT_EQ(w->width(), 300);
  EXPECT_EQ(w->height(), 150);
  EXPECT_EQ(windows->parentOf(frame->windowId()), FakeFrameWindows::kFloatArea);
  ASSERT_FALSE(w->parents.empty());
  EXPECT_EQ(w->parents.back().window, frame->windowId());
  // The content starts 1 pixel in and 32 down; of the 2 and 33 extra pixels this leaves one at the
  // right and one at the bottom.
  EXPECT_EQ(w->parents.back().x, 1);  // "NewClient" of the default skin's "FloatWin"
  EXPECT_EQ(w->parents.back().y, 32);
}

TEST_F(ContentWindowTest, HidingAWindowThatCannotBeHiddenIsRefusedWithAMessage) {
  auto w = std::make_unique<TestWindow>(kWindowResident | kWindowSave | kFloating, "sstay");
  w->hideable = false;
  w->loadPlacement(nullptr);
  // Showing it first stores "t" and records one show, the state that the refused hiding must leave
  // alone.
  w->setVisible(true);
  services.boxes->clear();
  w->setVisible(false);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_TRUE(boxTexts()[0].starts_with("Test window cannot be hidden.")) << boxTexts()[0];
  EXPECT_EQ(attribute("stream", "sstay", "vis"), "t");
  EXPECT_EQ(w->shows, std::vector<bool>{true});
}

TEST_F(ContentWindowTest, HidingTheActiveWindowActivatesTheLastTextWindow) {
  auto text = std::make_unique<TestWindow>(kFloating, "stext");
  auto w = std::make_unique<TestWindow>(kWindowResident | kFloating, "sactive");
  // The hooks name the window that takes over when the active one is hidden or destroyed; it is a
  // plain pointer, so the text window has to live until then.
  hooks->textWindow = text.get();
  w->setVisible(true);
  w->onActivate();
  EXPECT_EQ(ContentWindow::activeWindow(), w.get());
  EXPECT_EQ(w->activations, 1);
  w->onActivate();
  EXPECT_EQ(w->activations, 1) << "activating the active window again is no new activation";

  // Hiding does two things here: it stores "f" for the hidden window and passes activation on, so
  // that no hidden window stays active.
  w->setVisible(false);
  EXPECT_EQ(attribute("stream", "sactive", "vis"), "f");
  EXPECT_EQ(text->activations, 1);
  EXPECT_EQ(ContentWindow::activeWindow(), text.get());
}

TEST_F(ContentWindowTest, EscapeIsForTheActiveWindowOnlyWhenThePlayerMadeItActive) {
  auto placed = std::make_unique<TestWindow>(kFloating, "splaced");
  auto pressed = std::make_unique<TestWindow>(kFloating, "spressed");
  // Placing a window makes it active without the player: Escape is not for it.
  placed->onActivate();
  EXPECT_EQ(ContentWindow::activeWindow(), placed.get());
  EXPECT_EQ(ContentWindow::escapeTarget(), nullptr);
  pressed->activateByPlayer();
  EXPECT_EQ(ContentWindow::escapeTarget(), pressed.get());
  // The program activating another window takes Escape away from the pressed one.
  placed->onActivate();
  EXPECT_EQ(ContentWindow::escapeTarget(), nullptr);
  // A press on the active window makes it the player's.
  placed->activateByPlayer();
  EXPECT_EQ(ContentWindow::escapeTarget(), placed.get());
  // Destroying the window must clear the Escape target too, or it would point to a window that is
  // gone.
  placed.reset();
  EXPECT_EQ(ContentWindow::escapeTarget(), nullptr);
}

TEST_F(ContentWindowTest, DestroyingTheActiveStoryWindowActivatesNothing) {
  auto text = std::make_unique<TestWindow>(kFloating, "stext");
  hooks->textWindow = text.get();
  auto story = std::make_unique<TestWindow>(kFloating, "smain");
  story->onActivate();
  // The name "smain" makes the difference: when the active story window ends, the text window is
  // not activated, whereas the end of "sother" further down does activate it.
  story.reset();
  EXPECT_EQ(text->activations, 0);
  EXPECT_EQ(ContentWindow::activeWindow(), nullptr);

  auto other = std::make_unique<TestWindow>(kFloating, "sother");
  other->onActivate();
  other.reset();
  EXPECT_EQ(text->activations, 1);
}

TEST_F(ContentWindowTest, ActivationMovesTheFramesSkinState) {
  auto a = std::make_unique<TestWindow>(kFloating, "sa");
  auto b = std::make_unique<TestWindow>(kFloating, "sb");
  a->loadPlacement(nullptr);
  b->loadPlacement(nullptr);
  // Reads the active state of the "Caption" part in the frame's skin form, with "none" when no
  // state is active. The window must have been placed, since the form belongs to its frame.
  auto stateOf = [](ContentWindow& w) {
    const skin::NamedState* state = w.frame()->getSkinForm()->findChild("Caption", false)->object()->activeState();
    return state != nullptr ? state->name : std::string("none");
  };
  a->onActivate();
  EXPECT_EQ(stateOf(*a), "Activate");
  b->onActivate();
  EXPECT_EQ(stateOf(*a), "Deactivate");
  EXPECT_EQ(stateOf(*b), "Activate");
}

// The ids and states of a menu's items, as "id" with "+" when checked and "-" when greyed.
std::vector<std::string> itemsOf(const skin::Menu& menu) {
  std::vector<std::string> items;
  for (const skin::MenuItem& item : menu.items)
    items.push_back(std::to_string(item.id) + (item.checked ? "+" : "") + (item.enabled ? "" : "-"));
  return items;
}

TEST_F(ContentWindowTest, TheContextMenuHasTheFramesEntriesThenTheWindowsOwn) {
  auto w = std::make_unique<TestWindow>(kWindowSave | kWindowDockable, "smenu");
  w->loadPlacement(nullptr);
  w->showContextMenu(10, 10);
  // Not resizable: Maximize greyed; not detachable: Detach greyed.
  EXPECT_EQ(itemsOf(w->lastMenu), (std::vector<std::string>{"150-", "151", "152", "876", "444-", "900"}));
  EXPECT_EQ(w->lastMenu.items.back().text, "Own (framed)");

  // The menu is built afresh each time it is shown, so the change counts from the next call on.
  w->hideable = false;
  w->showContextMenu(10, 10);
  EXPECT_EQ(itemsOf(w->lastMenu)[1], "151-") << "Close is greyed for a window that cannot be hidden";
}

TEST_F(ContentWindowTest, TheContextMenuOfADetachedWindowHasNoSendToBackAndACheckedDetach) {
  auto w = std::make_unique<TestWindow>(kFloating, "sdetached");
  // The stored location alone detaches the window as it is placed; no menu choice is needed.
  entry("stream", "sdetached")->setAttribute("location", "detach");
  auto* frame = dynamic_cast<FloatFrame*>(w->loadPlacement(nullptr));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(w->isDetached());
  EXPECT_EQ(windows->parentOf(frame->windowId()), 0u) << "a detached frame is a top-level window";
  w->showContextMenu(10, 10);
  EXPECT_EQ(itemsOf(w->lastMenu), (std::vector<std::string>{"150", "151", "152", "444+", "900"}));
}

TEST_F(ContentWindowTest, MenuChoicesGoToTheContentWindowThenItsFrame) {
  auto w = std::make_unique<TestWindow>(kFloating, "schoice");
  w->loadPlacement(nullptr);
  // Taken now because detaching replaces the frame, and the old id is needed at the end to see
  // that its window is gone.
  const WindowId frameWindow = dynamic_cast<FloatFrame*>(w->frame())->windowId();

  // One answer is used up by each showContextMenu call, in this order. The content window sees the
  // first two, 900 and 0; the other two are carried out on the frame.
  skinWindows.menuAnswers = {900, 0, kMenuSendToBack, kMenuDetach};
  w->showContextMenu(0, 0);
  w->showContextMenu(0, 0);
  EXPECT_EQ(w->commands, (std::vector<int>{900, 0}));

  windows->raise(frameWindow);
  w->showContextMenu(0, 0);
  // The children are listed from the top down, so the last one is the lowest.
  EXPECT_EQ(windows->floatAreaChildren().back(), frameWindow);

  w->showContextMenu(0, 0);
  EXPECT_TRUE(w->isDetached());
  EXPECT_EQ(attribute("stream", "schoice", "detach"), "t");
  EXPECT_EQ(attribute("stream", "schoice", "location"), "detach");
  auto* frame = dynamic_cast<FloatFrame*>(w->frame());
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(frame->windowId(), frameWindow) << "detaching re-places the window in a new frame";
  EXPECT_FALSE(windows->exists(frameWindow));
}

TEST_F(ContentWindowTest, AMenuEntryThatEndsItsWindowReachesNoFrame) {
  // A window whose own entry closes it (a dialog's, say): the frame's turn never comes.
  class Closing : public TestWindow {
   public:
    using TestWindow::TestWindow;
    void onMenuCommand(int itemId) override {
      // Resetting the owner deletes this very object inside its own handler, so neither this
      // method nor its callers may touch the window afterwards.
      if (itemId == 900 && owner != nullptr) owner->reset();
    }
    // Points to the test's own unique_ptr, which lies outside the window and so survives its
    // deletion.
    std::unique_ptr<TestWindow>* owner = nullptr;
  };
  auto closing = std::make_unique<Closing>(kFloating, "sclosing");
  // The plain pointer is needed because ownership moves on to a pointer of the base type, which
  // has no owner member. After the menu call it dangles and must not be used.
  Closing* w = closing.get();
  std::unique_ptr<TestWindow> owner = std::move(closing);
  w->owner = &owner;
  w->loadPlacement(nullptr);
  skinWindows.menuAnswers = {900};
  w->showContextMenu(0, 0);
  EXPECT_EQ(owner, nullptr);
  // The frame has gone together with its window, so a menu command passed on to it would reach a
  // deleted object.
  EXPECT_TRUE(FloatFrame::frames().empty());
}

TEST_F(ContentWindowTest, AutoHideSwitchedToItsOwnStateChangesNothing) {
  auto w = std::make_unique<TestWindow>(kFloating, "sauto");
  BaseFrame* frame = w->loadPlacement(nullptr);
  // kFloating leaves kWindowNoAutoHide unset, so auto-hide is already allowed and the frame must
  // stay the same object.
  w->setAutoHide(true);
  EXPECT_EQ(w->frame(), frame);
  w->setAutoHide(false);
  EXPECT_TRUE(w->has(kWindowNoAutoHide));
  EXPECT_NE(w->frame(), frame) << "a change re-places the window";
}

}  // namespace
}  // namespace kestrane::test
