// Panel frames in the side groups: opening and collapsing, the groups' layout, order and scrolling,
// and scripted drags of panels with what they leave in the settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/kestrane/link/windows/WindowsFixture.h"

namespace kestrane::test {
namespace {

// Fixture with a left and a right group, ready before a test body runs. The numbers in the tests
// follow from a panel of 80 content pixels being 105 high, a column 600 high, and a column top at
// 40 on the screen.
class PanelTest : public WindowsFixture {
 protected:
  PanelTest() { makeGroups(); }

  // A window of 190 by 80 content pixels in a new panel of the group.
  std::unique_ptr<TestWindow> panel(PanelGroup& group, const std::string& name, std::uint32_t flags = kFloating,
                                    const std::string& section = "stream") {
    // The caller owns the window, and the panel is reached through the window's frame().
    // Destroying the window also takes its panel out of the group.
    auto w = std::make_unique<TestWindow>(flags, name, 190, 80, section);
    PanelFrame::create(*w, &group, false);
    return w;
  }
  // Holds only while the window sits in a panel. Once it floats, the cast gives null and must not
  // be dereferenced, so tests that may end with another frame cast for themselves.
  static PanelFrame& frameOf(ContentWindow& w) { return *dynamic_cast<PanelFrame*>(w.frame()); }
  // Looks the events up by the frame's current window id. During a drag that id is the drop
  // indicator's, so fetch what you need before the press.
  FrameWindowEvents& eventsOf(ContentWindow& w) { return *windows->events(frameOf(w).windowId()); }
  // The rectangle is relative to the parent window, so a panel at the top of its column has top 0,
  // not 40.
  EdgeRect placed(ContentWindow& w) { return windows->rect(frameOf(w).windowId()); }
  static std::vector<std::string> namesIn(const PanelGroup& group) {
    std::vector<std::string> names;
    for (const PanelFrame* p : group.panels()) names.push_back(p->window()->name());
    return names;
  }
  // The ids of the group's entry in "panels", in order.
  std::vector<std::string> storedOrder(const std::string& group) {
    // Entries of windows that do not exist at the moment are listed too, so this can be longer
    // than namesIn() for the same group.
    std::vector<std::string> ids;
    for (TeskDomNode* c = entry("panels", group)->firstChild(); c != nullptr; c = c->nextSibling())
      ids.push_back(c->getAttribute("id"));
    return ids;
  }
  // The screen point 10 pixels into a panel's caption.
  skin::Point caption(ContentWindow& w) {
    // Takes the screen rectangle, since presses and cursor moves are given in screen coordinates.
    const EdgeRect r = windows->screenRect(frameOf(w).windowId());
    return {r.left + 40, r.top + 10};
  }
  // Presses on the panel's caption, moves to the point and lets go there.
  void drag(ContentWindow& w, skin::Point to) {
    // A failed assertion leaves just this helper, and the test that called it goes on.
    ASSERT_TRUE(eventsOf(w).onCaptionPress(caption(w)));
    windows->moveCursor(to);
    windows->release(to);
  }
};

// Two panels stack without a gap: 80 content pixels plus 25 for the frame make 105, so the second
// runs from 105 to 210. The float area is what the two groups leave of a width of 1000. The stored
// height is the content's 80, not the frame's 105.
TEST_F(PanelTest, PanelsStackInTheAreaOfTheirGroupAndTheGroupsCoverTheFloatAreasSides) {
  auto a = panel(*right, "sa");
  auto b = panel(*right, "sb");
  EXPECT_EQ(PanelFrame::panelWidth(), 190);
  EXPECT_EQ(placed(*a), (EdgeRect{17, 0, 207, 105}));
  EXPECT_EQ(placed(*b), (EdgeRect{17, 105, 207, 210}));
  EXPECT_EQ(windows->parentOf(frameOf(*a).windowId()), right->window());
  EXPECT_EQ(a->parents.back().window, frameOf(*a).windowId());
  EXPECT_EQ(a->parents.back().y, 24);
  EXPECT_EQ(frameOf(*a).settingsGroupName(), "right");
  EXPECT_EQ(FloatFrame::areaGeometry().area, (EdgeRect{left->width(), 0, 1000 - right->width(), 600}));
  EXPECT_EQ(attribute("stream", "sa", "panel"), "Right");
  EXPECT_EQ(attribute("stream", "sa", "frame"), "panel");
  EXPECT_EQ(attribute("stream", "sa", "height"), "80");
}

// Collapsing changes the room a panel takes in the column, not the rectangle it reports. The panel
// below moves up from 105 to 25, while getRect() still gives the open size.
TEST_F(PanelTest, ACollapsedPanelTakesItsCaptionButReportsItsFullRectangle) {
  auto a = panel(*right, "sa");
  auto b = panel(*right, "sb");
  PanelFrame& frame = frameOf(*a);
  const EdgeRect open = frame.getRect();
  frame.onClick(frame.getSkinForm());
  EXPECT_FALSE(frame.isOpen());
  EXPECT_EQ(frame.panelHeight(), frame.extraHeight());
  EXPECT_EQ(frame.extraHeight(), 25);
  EXPECT_EQ(frame.getRect(), open);
  EXPECT_EQ(placed(*b).top, 25);
  EXPECT_EQ(attribute("stream", "sa", "open"), "f");
  const skin::NamedState* state = frame.getSkinForm()->object()->children().front()->children().front()->activeState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->name, "PanelCollapse");

  // A new panel for the window opens as it was left.
  PanelFrame::create(*a, right.get(), false);
  EXPECT_FALSE(frameOf(*a).isOpen());
}

TEST_F(PanelTest, AMiddleClickHidesOnlyAWindowThatMayBeHidden) {
  auto a = panel(*right, "sa");
  a->hideable = false;
  eventsOf(*a).onMiddleUp();
  EXPECT_TRUE(a->isVisibleSetting());
  EXPECT_TRUE(boxTexts().empty());
  a->hideable = true;
  eventsOf(*a).onMiddleUp();
  EXPECT_EQ(a->shows, std::vector<bool>{false});
}

// The hidden middle panel is passed over in the layout, so the third one moves up from 210 to 105.
TEST_F(PanelTest, AHiddenWindowsPanelTakesNoRoomAndIsNoDropPosition) {
  auto a = panel(*right, "sa", kFloating | kWindowResident);
  auto b = panel(*right, "sb", kFloating | kWindowResident);
  auto c = panel(*right, "sc", kFloating | kWindowResident);
  for (TestWindow* w : {a.get(), b.get(), c.get()}) w->setVisible(true);
  b->setVisible(false);
  EXPECT_FALSE(windows->isShown(frameOf(*b).windowId()));
  EXPECT_EQ(placed(*c).top, 105);
  // Just above the third panel's top: it is the one a drop there goes before.
  EXPECT_EQ(right->panelAt(900, 40 + 100, nullptr), c.get()->frame());
  // At 106 the point is past the third panel's top and no shown panel starts further down. Null
  // means that a drop goes to the end.
  EXPECT_EQ(right->panelAt(900, 40 + 106, nullptr), nullptr);
}

// The settings list "windows" before "sSpells", so it comes first although its panel is made
// second. "snew" has no entry and is added at the end. Stored entries without a window keep their
// place in the list but take no room, which puts the third panel at 210.
TEST_F(PanelTest, TheSettingsGiveTheOrderAndANewPanelStaysLast) {
  auto spells = panel(*left, "sSpells");
  auto list = panel(*left, "windows", kFloating, "builtin");
  auto fresh = panel(*left, "snew");
  EXPECT_EQ(namesIn(*left), (std::vector<std::string>{"windows", "sSpells", "snew"}));
  EXPECT_EQ(storedOrder("Left"), (std::vector<std::string>{"windows", "expr", "sSpells", "sspellfront", "snew"}));
  EXPECT_EQ(placed(*list).top, 0);
  EXPECT_EQ(placed(*fresh).top, 210);
}

TEST_F(PanelTest, AWindowThatIsNotSavedIsMarkedInItsGroupEntryUntilItIsSaved) {
  auto w = panel(*right, "sunsaved", kWindowDockable);
  TeskDomNode* child = right->entryFor(&frameOf(*w));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->getMarkup(), "<stream id=\"sunsaved\"><nosave/></stream>");
  // Saving is turned on with a change of flags while the panel exists, and the group's entry has
  // to follow at once. The entry is looked up again and not assumed to be the same node.
  w->setFlags(kWindowDockable | kWindowSave);
  child = right->entryFor(&frameOf(*w));
  EXPECT_EQ(child->childCount(), 0);
}

// Seven panels take 735 pixels, and with the 20 below them the range is 755 long. The maximum is
// the last position, hence 754. A column of 900 is longer than that, so its own height sets the
// range.
TEST_F(PanelTest, TheScrollRangeIsNeverShorterThanThePanelsPlusTwenty) {
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 7; ++i) many.push_back(panel(*right, "s" + std::to_string(i)));
  EXPECT_EQ(right->totalHeight(), 7 * 105);
  EXPECT_EQ(right->scrollPosition(), 0) << "adding panels scrolled the column away from its top";
  EXPECT_EQ(right->scrollRangeMaximum(), 7 * 105 + 20 - 1);
  right->setScrollPos(0);
  right->layout(788, 40, 900);
  EXPECT_EQ(right->scrollRangeMaximum(), 900 - 1);
}

TEST_F(PanelTest, TheWheelScrollsFifteenPixelsANotchAndNeverPastTheRange) {
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 7; ++i) many.push_back(panel(*right, "s" + std::to_string(i)));
  FrameWindowEvents* group = windows->events(right->window());
  right->setScrollPos(0);
  group->onWheel(-120);
  EXPECT_EQ(right->scrollPosition(), 15);
  EXPECT_EQ(placed(*many[0]).top, -15);
  // Twenty more notches would reach 315, but the scrolling stops at 155, where the end of the 755
  // pixels meets the bottom of a column 600 high.
  for (int i = 0; i < 20; ++i) group->onWheel(-120);
  EXPECT_EQ(right->scrollPosition(), 7 * 105 + 20 - 600);
  // Forty notches up would be 600 pixels, far more than the 155 there are, so the position stops
  // at 0.
  group->onWheel(120 * 40);
  EXPECT_EQ(right->scrollPosition(), 0);
}

TEST_F(PanelTest, AColumnMadeTallerShowsAsMuchOfItsPanelsAsItCan) {
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 7; ++i) many.push_back(panel(*right, "s" + std::to_string(i)));
  const struct {
    int shorter, taller, position;  // the column's heights, and where it stands once taller
  } cases[] = {
      {400, 900, 0},                   // all of it fits: from its top
      {400, 740, 0},                   // the panels fit, the room below them does not: from its top
      {400, 700, 7 * 105 - 700},       // not all: as little scrolled as shows the last panel whole
      {600, 600, 7 * 105 + 20 - 600},  // the same height keeps its place
  };
  for (const auto& c : cases) {
    right->layout(788, 40, c.shorter);
    // Asks for far more than the range holds, which leaves the column at its end: 355 for a height
    // of 400, 155 for 600.
    right->setScrollPos(10000);
    ASSERT_EQ(right->scrollPosition(), 7 * 105 + 20 - c.shorter);
    right->layout(788, 40, c.taller);
    EXPECT_EQ(right->scrollPosition(), c.position) << c.shorter << " to " << c.taller;
    EXPECT_EQ(placed(*many[0]).top, -c.position) << c.shorter << " to " << c.taller;
    // The range must reach the bottom of what is visible. At 700 the column shows 35 to 735, still
    // short of the 755 that panels and spare room need, so the maximum is 754. At 900 the height
    // decides and it is 899.
    EXPECT_EQ(right->scrollRangeMaximum(), std::max(c.taller + c.position, 7 * 105 + 20) - 1);
  }
}

TEST_F(PanelTest, AWindowsColumnTakesTheWheelOnlyWhileItCanScrollThatWay) {
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 7; ++i) many.push_back(panel(*right, "s" + std::to_string(i)));
  // At the top the column cannot go up: what the window holds may take the turn (a map zooms).
  EXPECT_FALSE(PanelGroup::scrollColumnOf(*many[3], 120));
  EXPECT_TRUE(PanelGroup::scrollColumnOf(*many[3], -120));
  EXPECT_EQ(right->scrollPosition(), 15);
  // Runs until the column refuses the wheel. From 15, nine full steps lead to 150, and a last
  // short one of 5 to the end at 155 still counts as scrolled.
  while (PanelGroup::scrollColumnOf(*many[3], -120)) {
  }
  EXPECT_EQ(right->scrollPosition(), 7 * 105 + 20 - 600);
  EXPECT_TRUE(PanelGroup::scrollColumnOf(*many[3], 120));
  // A closed column scrolls nothing; a window in no column has none to scroll.
  right->setOpenState(false, true);
  // The column stands at 140, with room in both directions, so the refusal comes from its being
  // closed.
  EXPECT_FALSE(PanelGroup::scrollColumnOf(*many[3], 120));
  auto floating = std::make_unique<TestWindow>(kFloating, "sfloat");
  EXPECT_FALSE(PanelGroup::scrollColumnOf(*floating, -120));
}

TEST_F(PanelTest, ExposingAPanelOpensItScrollsItIntoViewAndOpensItsGroup) {
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 7; ++i) many.push_back(panel(*right, "s" + std::to_string(i)));
  PanelFrame& last = frameOf(*many.back());
  // Both are shut first, and the order in which they open matters: with the last panel still
  // collapsed the column would be 655 high and the scroll position would come out 80 too small.
  last.setContentDisplayed(false);
  right->setOpenState(false, true);
  many.back()->expose(10);
  EXPECT_TRUE(last.isOpen());
  EXPECT_TRUE(right->isOpen());
  // Scrolls just far enough for the panel's bottom at 735 to meet the column's bottom, which is
  // 135. The end of the range would be 155.
  EXPECT_EQ(right->scrollPosition(), 6 * 105 + 105 - 600);
  EXPECT_EQ(windows->window(last.windowId()).flashes, 1);
}

TEST_F(PanelTest, TheGroupsToggleOpensAndClosesItAndTheSettingsFollow) {
  SkinElement* toggle = skinHost->form().findElement("RightPanelToggle", false);
  ASSERT_NE(toggle, nullptr);
  skinHost->engine().click(*toggle->object());
  EXPECT_FALSE(right->isOpen());
  EXPECT_FALSE(windows->isShown(right->window()));
  EXPECT_EQ(attribute("panels", "Right", "open"), "f");
  // A closed group gives its width to the float area, which now reaches the right edge at 1000.
  EXPECT_EQ(FloatFrame::areaGeometry().area.right, 1000);
  EXPECT_TRUE(skinHost->form().findElement("RightPanelOnSwitch", false)->object()->visible());

  skinHost->engine().click(*toggle->object());
  EXPECT_TRUE(right->isOpen());
  EXPECT_EQ(attribute("panels", "Right", "open"), "t");
  EXPECT_EQ(FloatFrame::areaGeometry().area.right, 1000 - right->width());

  // Here the group is closed by a call and not by a click, so the toggle has to be updated from
  // the group's side.
  right->toggle();
  EXPECT_FALSE(toggle->isChecked()) << "the command makes the toggle follow";
}

TEST_F(PanelTest, TheOnSwitchOpensAClosedGroupAndTheToggleFollows) {
  SkinElement* toggle = skinHost->form().findElement("LeftPanelToggle", false);
  SkinElement* onSwitch = skinHost->form().findElement("LeftPanelOnSwitch", false);
  left->setOpenState(false, true);
  ASSERT_TRUE(onSwitch->object()->visible());
  skinHost->engine().click(*onSwitch->object());
  EXPECT_TRUE(left->isOpen());
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_FALSE(onSwitch->object()->visible());
  EXPECT_TRUE(right->isOpen()) << "the other group is left alone";
}

// setOpen(true) hides the group and setOpen(false) ends the hiding, while isOpen() keeps telling
// what the user chose. The group is shown when it is open and not hidden, so ending the hiding
// does not open the right group, which the user had closed.
TEST_F(PanelTest, TheServersHidingKeepsTheUsersOpenState) {
  right->setOpenState(false, true);
  right->setOpen(true);
  EXPECT_FALSE(right->isOpen());
  EXPECT_FALSE(windows->isShown(right->window()));
  right->setOpen(false);
  EXPECT_FALSE(right->isOpen());
  EXPECT_FALSE(windows->isShown(right->window()));

  left->setOpen(true);
  EXPECT_TRUE(left->isOpen());
  EXPECT_FALSE(windows->isShown(left->window()));
  // The hidden group gives up its width like a closed one and accepts no point, although isOpen()
  // is still true.
  EXPECT_EQ(FloatFrame::areaGeometry().area.left, 0);
  EXPECT_FALSE(left->containsPoint(100, 100));
  left->setOpen(false);
  EXPECT_TRUE(windows->isShown(left->window()));
}

// The range that takes a drop is narrower than the group: offset 0 and offset 195 are refused and
// offset 1 is accepted. containsPoint() still says yes at 200, so it cannot stand in for the
// result of dropPanel().
TEST_F(PanelTest, ADropOnTheGroupsEdgeIsRefused) {
  auto a = panel(*right, "sa");
  const int x = 1000 - right->width();
  EXPECT_FALSE(right->dropPanel(x, 100, &frameOf(*a)));
  EXPECT_FALSE(right->dropPanel(x + 195, 100, &frameOf(*a)));
  EXPECT_TRUE(right->dropPanel(x + 1, 100, &frameOf(*a)));
  EXPECT_TRUE(right->containsPoint(x + 200, 100));
}

// Without kWindowDockable a drag may change the order in the panel's own column and nothing else.
// Let go anywhere outside it, the panel returns to its group.
TEST_F(PanelTest, APanelThatCannotDockIsReorderedInItsOwnGroupAndNeverFloats) {
  auto a = panel(*right, "sa", kWindowSave);
  auto b = panel(*right, "sb", kWindowSave);
  // This point is 250 below the column's top, past both panels, which end at 210, so the panel
  // goes last.
  drag(*a, {850, 40 + 250});
  EXPECT_EQ(namesIn(*right), (std::vector<std::string>{"sb", "sa"}));
  EXPECT_EQ(placed(*a).top, 105);
  EXPECT_EQ(windows->parentOf(frameOf(*a).windowId()), right->window());

  drag(*a, {400, 300});  // over the float area
  ASSERT_NE(dynamic_cast<PanelFrame*>(a->frame()), nullptr);
  EXPECT_EQ(frameOf(*a).group(), right.get());
  drag(*a, {100, 300});  // over the other group
  EXPECT_EQ(frameOf(*a).group(), right.get());
  EXPECT_FALSE(windows->isShown(PanelFrame::dropIndicator()));
  EXPECT_EQ(windows->windowsOf(FrameWindows::Kind::DragImage).size(), 0u);
}

TEST_F(PanelTest, WhileDraggedThePanelRidesInAnImageAndTheIndicatorHoldsItsPlace) {
  auto a = panel(*right, "sa");
  auto b = panel(*right, "sb");
  // Remembered before the press, because windowId() gives another window while the panel is
  // dragged.
  const WindowId own = frameOf(*a).windowId();
  ASSERT_TRUE(eventsOf(*a).onCaptionPress(caption(*a)));
  const std::vector<WindowId> images = windows->windowsOf(FrameWindows::Kind::DragImage);
  ASSERT_EQ(images.size(), 1u);
  // The panel's real window moves into the drag image, and the indicator stands in for it in the
  // column. The layout goes on placing the frame by its windowId(), so it moves the indicator, and
  // the release puts the real window back.
  EXPECT_EQ(windows->parentOf(own), images[0]);
  EXPECT_EQ(frameOf(*a).windowId(), PanelFrame::dropIndicator());
  EXPECT_EQ(windows->rect(PanelFrame::dropIndicator()), (EdgeRect{17, 0, 207, 105}));
  windows->moveCursor({850, 40 + 250});
  EXPECT_TRUE(windows->isShown(images[0]));
  EXPECT_EQ(windows->rect(PanelFrame::dropIndicator()).top, 105);
  windows->release({850, 40 + 250});
  EXPECT_EQ(frameOf(*a).windowId(), own);
  EXPECT_EQ(windows->parentOf(own), right->window());
  EXPECT_FALSE(windows->exists(images[0]));
}

TEST_F(PanelTest, DroppedBackInItsOwnGroupAPanelWritesNoLocation) {
  auto a = panel(*right, "sa");
  auto b = panel(*right, "sb");
  drag(*a, {850, 40 + 250});
  EXPECT_EQ(namesIn(*right), (std::vector<std::string>{"sb", "sa"}));
  EXPECT_EQ(entry("stream", "sa")->queryAttribute("location"), std::nullopt);
  // The panels swap places at the end, and the entries of windows that are not there stay in front
  // of them untouched.
  EXPECT_EQ(storedOrder("Right"), (std::vector<std::string>{"combat", "injuries", "sinv", "cstow", "sb", "sa"}));
}

// Unlike a drop in its own group, this one stores the new side in the window's own entry, both as
// "location" and as "panel".
TEST_F(PanelTest, DroppedOnTheOtherGroupAPanelMovesThereAndRemembersIt) {
  auto a = panel(*right, "sa");
  drag(*a, {100, 100});
  EXPECT_EQ(frameOf(*a).group(), left.get());
  EXPECT_TRUE(right->panels().empty());
  EXPECT_EQ(namesIn(*left), (std::vector<std::string>{"sa"}));
  EXPECT_EQ(windows->parentOf(frameOf(*a).windowId()), left->window());
  EXPECT_EQ(attribute("stream", "sa", "location"), "left");
  EXPECT_EQ(attribute("stream", "sa", "panel"), "Left");
}

TEST_F(PanelTest, DroppedOutsideTheGroupsAPanelBecomesAFloatingFrameWhereItWasLetGo) {
  auto a = panel(*right, "sa");
  // Planted so that the check below can show that the drop removes it.
  entry("stream", "sa")->appendChild(TeskDomNode::createElement("detach"));
  const WindowId own = frameOf(*a).windowId();
  const skin::Point press = caption(*a);
  const EdgeRect start = windows->screenRect(own);
  drag(*a, {400, 300});
  auto* frame = dynamic_cast<FloatFrame*>(a->frame());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(right->panels().empty());
  EXPECT_FALSE(windows->exists(own));
  // The frame's top-left corner is where the panel's was, relative to the cursor.
  const EdgeRect at = windows->rect(frame->windowId());
  // The press was 40 right of and 10 below the panel's corner. Let go at 400, 300, the frame
  // starts at 360, 290 on the screen, which is 360, 250 in the float area, whose top is at 40.
  EXPECT_EQ(at.left, 400 - (press.x - start.left));
  EXPECT_EQ(at.top, 300 - (press.y - start.top) - 40);
  EXPECT_EQ(attribute("stream", "sa", "location"), "center");
  EXPECT_EQ(attribute("stream", "sa", "frame"), "float");
  EXPECT_EQ(entry("stream", "sa")->findChild("detach"), nullptr);
  EXPECT_FALSE(windows->isShown(PanelFrame::dropIndicator()));
}

TEST_F(PanelTest, APanelWhoseWindowGoesWhileDraggedEndsTheDrag) {
  auto a = panel(*right, "sa");
  ASSERT_TRUE(eventsOf(*a).onCaptionPress(caption(*a)));
  windows->moveCursor({850, 300});
  // The window goes between press and release, so the release that normally ends the drag never
  // comes. The drag state, the mouse capture and the image have to be cleared from here.
  a.reset();
  EXPECT_EQ(PanelFrame::dragged(), nullptr);
  EXPECT_EQ(windows->capture, 0u);
  EXPECT_EQ(windows->windowsOf(FrameWindows::Kind::DragImage).size(), 0u);
  EXPECT_TRUE(right->panels().empty());
}

TEST_F(PanelTest, SizingAPanelResizesItsContentAndStoresTheHeightAtTheEnd) {
  auto a = panel(*right, "sa");
  auto b = panel(*right, "sb");
  EXPECT_EQ(frameOf(*a).sizingEdges(), unsigned{kSizeBottom});
  // The size given is the whole panel's: of 145 pixels the frame keeps 25 and the content gets
  // 120.
  eventsOf(*a).onSized(190, 145);
  EXPECT_EQ(a->resizes.back(), (std::pair<int, int>{190, 120}));
  EXPECT_EQ(placed(*b).top, 145);
  // While the edge is still being dragged the panel below moves along, but the stored height stays
  // at 80 until the sizing ends.
  EXPECT_EQ(attribute("stream", "sa", "height"), "80");
  eventsOf(*a).onSizeEnd();
  EXPECT_EQ(attribute("stream", "sa", "height"), "120");
}

}  // namespace
}  // namespace kestrane::test
