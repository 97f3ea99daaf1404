// Where controls go: the flow, alignment, percent sizes, anchors, cells and skin containers, the
// dialog's own scroll bars, scrolling and resizing.
#include "DialogFixture.h"

namespace kestrane::test {
namespace {

// Each test sends markup for one dialog, lets the layout place its controls, and compares their
// rectangles. Opening an id that is already open only adds controls and keeps the old size, so a
// test that needs another size or a clean start closes "d" first.
class Layout : public DialogFixture {
 protected:
  // The dialog "d" of that size, its controls given as markup.
  DynamicDialog* sized(int width, int height, const std::string& controls) {
    // Width and height go in as attributes of the open tag, so the controls are laid out at this
    // size from the start and no resize is involved.
    serverLine("<openDialog id='d' width='" + std::to_string(width) + "' height='" + std::to_string(height) + "'><d>" +
               controls + "</d></openDialog>");
    return manager().findDialog("d");
  }
};

// None of these labels has a left or top, so each goes 2 pixels right of the one before it: a ends
// at 100 and b starts at 102. A label without a height gets 20. After b, c would run from 154 to
// 354, past the width of 300, so it wraps.
TEST_F(Layout, ControlsWithoutAPlaceFlowInRows) {
  sized(300, 200,
        "<label id='a' value='1' width='100'/><label id='b' value='2' width='50'/>"
        "<label id='c' value='3' width='200'/><label id='d' value='4' width='10' height='30'/>");
  EXPECT_EQ(rectOf(control("d", "a")), (EdgeRect{0, 0, 100, 20}));
  EXPECT_EQ(rectOf(control("d", "b")), (EdgeRect{102, 0, 152, 20}));
  // No room left in the row: a new row, one row height lower.
  EXPECT_EQ(rectOf(control("d", "c")), (EdgeRect{0, 20, 200, 40}));
  // This label still fits in c's row, at 200 + 2. Its height of 30 takes the row down to 20 + 30 =
  // 50, and that lowest edge is what the flow keeps as maxBottom.
  EXPECT_EQ(rectOf(control("d", "d")), (EdgeRect{202, 20, 212, 50}));
  EXPECT_EQ(manager().findDialog("d")->flow().maxBottom, 50);
}

// The label is 31 by 20 in a client of 100 by 100. The far edges give left 100 - 31 = 69 and top
// 100 - 20 = 80; the middle gives top 40 and left 34.5, which is expected as 35. The odd width is
// what pins down the rounding.
TEST_F(Layout, AlignmentPlacesAgainstTheEdgesAndTheMiddle) {
  struct Case {
    const char* align;
    EdgeRect rect;
  };
  for (const Case& c : std::initializer_list<Case>{{"", {0, 0, 31, 20}},
                                                   {"center", {35, 40, 66, 60}},
                                                   {"se", {69, 80, 100, 100}},
                                                   {"n", {35, 0, 66, 20}},
                                                   {"w", {0, 40, 31, 60}}}) {
    sized(100, 100, std::string("<label id='l' value='x' width='31' left='0' top='0' align='") + c.align + "'/>");
    EXPECT_EQ(rectOf(control("d", "l")), c.rect) << c.align;
    // Closing here makes the next case open a new dialog instead of adding to this one.
    serverLine("<closeDialog id='d'/>");
  }
  debugLines();
  // An unknown alignment is reported, and the label then stays at its own left and top: 5 + 31 =
  // 36 and 7 + 20 = 27.
  sized(100, 100, "<label id='l' value='x' width='31' left='5' top='7' align='x'/>");
  EXPECT_EQ(rectOf(control("d", "l")), (EdgeRect{5, 7, 36, 27}));
  EXPECT_TRUE(debugSaid("Invalid alignment: x"));
}

TEST_F(Layout, PercentSizesFollowTheClientArea) {
  DynamicDialog* dialog = sized(300, 100, "<label id='half' value='x' width='50%' top='0' left='0'/>");
  EXPECT_EQ(rectOf(control("d", "half")).width(), 150);
  // The percentage has to survive the first layout: were it turned into 150 pixels for good, the
  // label would not shrink to half of 200 here.
  dialog->resizeTo(200, 100);
  EXPECT_EQ(rectOf(control("d", "half")).width(), 100);
  // A vertical bar takes 16 pixels of the client: 150 less 8.
  serverLine("<closeDialog id='d'/>");
  // The label at top 500 forces a vertical bar, so the half is taken from the client that remains,
  // 300 - 16 = 284, and not from the dialog's full width.
  sized(300, 100,
        "<label id='half' value='x' width='50%' top='0' left='0'/><label id='low' value='y' top='500' left='0'/>");
  EXPECT_NE(manager().findDialog("d")->verticalBar(), nullptr);
  EXPECT_EQ(rectOf(control("d", "half")).width(), 142);
}

// The height follows the lowest edge the controls reach, here 45, and both the dialog and its
// client window take it. With the controls cleared the dialog falls back to 20, so it never
// collapses to nothing.
TEST_F(Layout, AHeightOfMinusOneTakesWhatTheControlsUse) {
  DynamicDialog* dialog = sized(300, 100, "<label id='a' value='1' width='50' height='45'/>");
  dialog->layout("300", "-1");
  EXPECT_EQ(dialog->height(), 45);
  EXPECT_EQ(windows->rect(dialog->clientWindow()).height(), 45);
  serverLine("<dialogData id='d' clear=''/>");
  dialog->layout("300", "-1");
  EXPECT_EQ(dialog->height(), 20);
}

TEST_F(Layout, OverflowingControlsGetTheDialogsOwnBars) {
  // Fits: no bars, the client the whole dialog.
  DynamicDialog* dialog = sized(200, 100, "<label id='a' value='1' width='100' height='90'/>");
  EXPECT_EQ(dialog->verticalBar(), nullptr);
  EXPECT_EQ(windows->rect(dialog->clientWindow()), (EdgeRect{0, 0, 200, 100}));
  serverLine("<closeDialog id='d'/>");

  // Ten pixels too tall: a vertical bar, and a client 16 pixels narrower.
  dialog = sized(200, 100, "<label id='a' value='1' width='100' height='110'/>");
  // The bar's range is the height of the content, 110, and its page is the visible height, 100.
  // The width of 100 still fits the narrowed client of 184, so no horizontal bar follows.
  ASSERT_NE(dialog->verticalBar(), nullptr);
  EXPECT_EQ(dialog->verticalBar()->id, "d_VSB");
  EXPECT_EQ(dialog->horizontalBar(), nullptr);
  EXPECT_EQ(windows->rect(dialog->clientWindow()), (EdgeRect{0, 0, 184, 100}));
  EXPECT_EQ(windows->rect(dialog->verticalBar()->window), (EdgeRect{184, 0, 200, 100}));
  EXPECT_EQ(dialog->verticalBar()->scroll.maximum, 110);
  EXPECT_EQ(dialog->verticalBar()->scroll.page, 100);
  serverLine("<closeDialog id='d'/>");

  // Then too wide for the narrower client: both bars, a corner, both maxima grown by 16.
  dialog = sized(200, 100, "<label id='a' value='1' width='190' height='110'/>");
  // A width of 190 would fit in 200, but not in the 184 left beside the vertical bar, so one bar
  // brings on the other. Each maximum is the content plus 16: 110 + 16 = 126 and 190 + 16 = 206.
  // Both bars stop 16 short of the far edge, and the corner control fills that square.
  ASSERT_NE(dialog->verticalBar(), nullptr);
  ASSERT_NE(dialog->horizontalBar(), nullptr);
  ASSERT_NE(dialog->cornerControl(), nullptr);
  EXPECT_EQ(dialog->cornerControl()->id, "d_SBC");
  EXPECT_EQ(windows->rect(dialog->cornerControl()->window), (EdgeRect{184, 84, 200, 100}));
  EXPECT_EQ(dialog->verticalBar()->scroll.maximum, 126);
  EXPECT_EQ(dialog->horizontalBar()->scroll.maximum, 206);
  EXPECT_EQ(windows->rect(dialog->clientWindow()), (EdgeRect{0, 0, 184, 84}));
  EXPECT_EQ(windows->rect(dialog->horizontalBar()->window), (EdgeRect{0, 84, 184, 100}));
}

// The label is 300 by 300 in a bar of 100 by 20, an overflow both ways that would give an ordinary
// dialog both bars.
TEST_F(Layout, AQuickBarNeverHasItsOwnBars) {
  serverLine(
      "<openDialog id='q' location='quickBar' width='100' height='20'><d>"
      "<label id='a' value='1' width='300' height='300'/></d></openDialog>");
  DynamicDialog* bar = manager().findDialog("q");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->verticalBar(), nullptr);
  EXPECT_EQ(bar->horizontalBar(), nullptr);
  EXPECT_EQ(bar->defaultControlHeight(), "16");
  EXPECT_EQ(bar->fitToWidth(400), 300);
}

// The results fit a page step of a tenth of the range, rounded down: a range of 9 gives 0, so
// PageUp leaves the value at 5, while 25 gives 2 and takes 5 to 3.
TEST_F(Layout, ScrollBarControlsMoveWithinTheirRange) {
  debugLines();
  DynamicDialog* dialog = sized(300, 200,
                                "<vScrollBar id='s' value='7' min='10' max='5' width='16' height='100'/>"
                                "<vScrollBar id='nine' value='5' min='0' max='9' width='16' height='100'/>"
                                "<vScrollBar id='big' value='5' min='0' max='25' width='16' height='100'/>"
                                "<label id='at' value='%big%'/>");
  // Corrected in order: max up to min, then the value up to min.
  EXPECT_EQ(debugLines(),
            (std::vector<std::string>{"Scrollbar min is greater the the max. Setting the max to the min.",
                                      "Scrollbar value is less then the the min. Setting the value to the min."}));
  DynamicControl* s = control("d", "s");
  EXPECT_EQ(s->min, "10");
  EXPECT_EQ(s->max, "10");
  EXPECT_EQ(s->value, "10");
  DynamicControl* nine = control("d", "nine");
  dialog->onScroll(nine->skinElement, skin::ScrollCode::PageUp, 0);
  EXPECT_EQ(nine->value, "5");
  DynamicControl* big = control("d", "big");
  dialog->onScroll(big->skinElement, skin::ScrollCode::PageUp, 0);
  EXPECT_EQ(big->value, "3");
  // The label's value was given as %big%, so it has to be filled in again whenever the bar of that
  // id moves.
  EXPECT_EQ(control("d", "at")->value, "3");
  // A tracked position of 99 is beyond the maximum and is held at 25.
  dialog->onScroll(big->skinElement, skin::ScrollCode::ThumbTrack, 99);
  EXPECT_EQ(big->value, "25");
  // Thirty steps are more than the 25 values below, so the last ones run against the minimum and
  // must stay there.
  for (int i = 0; i < 30; ++i) dialog->onScroll(big->skinElement, skin::ScrollCode::LineUp, 0);
  EXPECT_EQ(big->value, "0");
  // The skin's own scroll state has to move together with the control's value, or the drawn thumb
  // would be in the wrong place.
  EXPECT_EQ(big->skinElement->object()->scrollState().position, 0);
}

// Without an own bar the dialog leaves the wheel message unhandled. With one, a negative delta
// scrolls down and the controls move up by the same amount, so position 45 puts the label's top at
// -45. The position, the label and the bar's thumb must agree after each turn.
TEST_F(Layout, TheWheelScrollsOnlyADialogWithItsOwnBar) {
  DynamicDialog* dialog = sized(200, 100, "<label id='a' value='1' width='50'/>");
  EXPECT_FALSE(windows->wheel(control("d", "a")->window, -120));
  serverLine("<closeDialog id='d'/>");
  dialog = sized(200, 100, "<label id='a' value='1' width='50'/><label id='b' value='2' top='300' left='0'/>");
  DynamicControl* a = control("d", "a");
  EXPECT_TRUE(windows->wheel(a->window, -120));
  EXPECT_EQ(dialog->verticalPosition(), 45);
  EXPECT_EQ(rectOf(a).top, -45);
  EXPECT_EQ(dialog->verticalBar()->scroll.position, 45);
  // Over the empty client area as well.
  EXPECT_TRUE(windows->wheel(dialog->clientWindow(), 120));
  EXPECT_EQ(dialog->verticalPosition(), 0);
}

// The share is measured against the whole content, not against the distance the bar can travel:
// position 100 of 200 is 50 percent. After the height shrinks to 80 the content is still 200, so
// 50 percent gives position 100 again. Measured by travel, the thumb would have been at its end
// and would now move to 120.
TEST_F(Layout, ResizingKeepsTheScrolledShare) {
  DynamicDialog* dialog = sized(200, 100, "<label id='a' value='1' width='50' top='0' left='0' height='200'/>");
  DynamicControl* bar = const_cast<DynamicControl*>(dialog->verticalBar());
  ASSERT_NE(bar, nullptr);
  dialog->onScroll(bar->skinElement, skin::ScrollCode::ThumbTrack, 100);
  EXPECT_EQ(dialog->verticalPercent(), 50);
  EXPECT_EQ(dialog->verticalPosition(), 100);
  dialog->resizeTo(200, 80);
  ASSERT_NE(dialog->verticalBar(), nullptr);
  EXPECT_EQ(dialog->verticalBar()->scroll.position, 100);
  EXPECT_EQ(dialog->verticalPercent(), 50);
  EXPECT_EQ(rectOf(control("d", "a")).top, -100);
}

// A side's own name ties an edge to the parent, while a control's id ties it to that control's
// facing edge, and the control's own offset is added. So b starts at a's right edge, 50, plus 5.
TEST_F(Layout, AnchorsTieEdgesToTheParentAndToOtherControls) {
  sized(300, 200,
        "<label id='top' value='1' width='40' anchor_top='top'/>"
        "<label id='a' value='1' width='40' left='10' top='30'/>"
        "<label id='b' value='1' width='40' top='30' left='5' anchor_left='a'/>"
        "<label id='r' value='1' width='40' left='100' top='80' right='-10' anchor_right='right'/>"
        "<label id='under' value='1' width='40' left='0' top='4' anchor_top='a' anchor_bottom='bottom' bottom='-6'/>");
  EXPECT_EQ(rectOf(control("d", "top")).top, 0);
  EXPECT_EQ(rectOf(control("d", "b")).left, 55);
  // With both sides fixed the given width of 40 no longer counts: the label stretches from 100 to
  // 300 - 10 = 290.
  EXPECT_EQ(rectOf(control("d", "r")), (EdgeRect{100, 80, 290, 100}));
  // The top is a's bottom edge, 50, plus 4, and the bottom is 200 - 6 = 194, so the height follows
  // from the two anchors.
  EXPECT_EQ(rectOf(control("d", "under")), (EdgeRect{0, 54, 40, 194}));
}

TEST_F(Layout, AnchorFaultsAreReportedAndAnchorsThatChaseAreBounded) {
  debugLines();
  sized(300, 200,
        "<label id='p' value='1' width='40' left='0' top='0' anchor_left='q'/>"
        "<label id='q' value='1' width='40' left='0' top='0' anchor_left='p'/>"
        "<label id='two' value='1' width='40' left='0' top='0' anchor_left='p' anchor_top='p'/>"
        "<label id='lost' value='1' width='40' left='0' top='0' anchor_top='nobody'/>");
  // The lines are taken once and then searched, so the test does not depend on the order in which
  // the faults are reported.
  const std::vector<std::string> said = debugLines();
  auto saw = [&](const std::string& line) { return std::find(said.begin(), said.end(), line) != said.end(); };
  EXPECT_TRUE(saw("Two controls attempt to anchor to each other: p, q"));
  EXPECT_TRUE(saw("Two controls attempt to anchor to each other: q, p"));
  EXPECT_TRUE(saw("Control set to anchor to more then one side of a single control: two"));
  EXPECT_TRUE(saw("Attempt to anchor control 'lost' to a control that doesn't exist: nobody"));
  // The mutual anchors are not followed: both labels keep the left they were given.
  EXPECT_EQ(rectOf(control("d", "p")).left, 0);
  EXPECT_EQ(rectOf(control("d", "q")).left, 0);
  serverLine("<closeDialog id='d'/>");

  // No two of these name each other, so the check for pairs does not catch them. Each wants to
  // start 11 pixels right of the next one's left (its width of 10 plus 1), so every trip round the
  // ring would push them further on; only a limit on the passes ends it.
  sized(300, 200,
        "<label id='x' value='1' width='10' left='1' top='0' anchor_left='y'/>"
        "<label id='y' value='1' width='10' left='1' top='0' anchor_left='z'/>"
        "<label id='z' value='1' width='10' left='1' top='0' anchor_left='x'/>");
  EXPECT_TRUE(debugSaid("Dynamic Dialog anchors do not settle for: d"));
}

// The cost is measured by counting how often window rectangles are asked for. The limits grow in
// step with the number of labels: 60 each allows 24,000 questions, while comparing every label
// with every other would take about 160,000.
TEST_F(Layout, TheLayoutLooksAtEachControlAFewTimesHoweverManyThereAre) {
  // Many labels that flow, and a few anchored ones among them: placing a label that no anchor
  // depends on does not go over the anchors again, and no anchor pass goes over the plain labels.
  std::string controls;
  constexpr int kLabels = 400;
  for (int i = 0; i < kLabels; ++i) {
    controls += "<label id='l" + std::to_string(i) + "' value='x' width='30'/>";
    if (i == 100)
      controls += "<label id='tied' value='t' width='20' left='3' top='2' anchor_left='l50' anchor_top='l60'/>";
    if (i == 200) controls += "<label id='edge' value='e' width='20' left='0' right='-4' anchor_right='right'/>";
  }
  // Zeroed just before the open, so that only this layout is counted.
  windows->rectQuestions = 0;
  DynamicDialog* dialog = sized(300, 200, controls);
  ASSERT_NE(dialog, nullptr);
  EXPECT_LT(windows->rectQuestions, 60L * kLabels);
  EXPECT_EQ(rectOf(control("d", "tied")).left, rectOf(control("d", "l50")).right + 3);
  EXPECT_EQ(rectOf(control("d", "tied")).top, rectOf(control("d", "l60")).bottom + 2);
  // The labels fill far more than 200 pixels of height, so a vertical bar narrows the client. The
  // edge is therefore compared with the client's measured width and not with 300.
  EXPECT_EQ(rectOf(control("d", "edge")).right, windows->rect(dialog->clientWindow()).width() - 4);

  windows->rectQuestions = 0;
  // Laying out again, with all controls already made, has to manage with half the questions
  // allowed for opening.
  dialog->layout("280", "200");
  EXPECT_LT(windows->rectQuestions, 30L * kLabels);
  EXPECT_EQ(rectOf(control("d", "edge")).right, windows->rect(dialog->clientWindow()).width() - 4);
}

// A cell becomes the parent window of the controls it lists, so their places count from its
// corner: aligned to "se" in 100 by 50, a lands at 100 - 20 = 80 and 50 - 20 = 30. The empty name
// between the two commas is reported, and b after it is still placed.
TEST_F(Layout, CellsHoldTheirControls) {
  debugLines();
  DynamicDialog* dialog = sized(
      300, 200,
      "<label id='a' value='1' width='20' left='0' top='0' align='se'/><label id='b' value='2' width='20' left='1' top='1'/>"
      "<cell id='c' controls='a,,b' width='100' height='50' left='50' top='60'/>");
  EXPECT_TRUE(debugSaid("DynamicDialog::PositionCellControls can't find a specified control named: "));
  DynamicControl* cell = dialog->findControl("c");
  for (const char* id : {"a", "b"}) {
    EXPECT_EQ(dialog->findControl(id)->container, cell) << id;
    EXPECT_EQ(windows->parentOf(dialog->findControl(id)->window), cell->window) << id;
  }
  EXPECT_EQ(rectOf(dialog->findControl("a")), (EdgeRect{80, 30, 100, 50}));
  EXPECT_EQ(rectOf(dialog->findControl("b")), (EdgeRect{1, 1, 21, 21}));
  // A cell never holds itself.
  serverLine("<dialogData id='d'><cell id='self' controls='self' width='10' height='10'/></dialogData>");
  // Taking itself as its container would make a loop of parents, so the cell's own id in its list
  // is passed over.
  EXPECT_EQ(dialog->findControl("self")->container, nullptr);
}

// The control "text" has no place of its own, so it moves into the container and takes its left
// and width from there, and the skin's element of the same name is hidden because the control
// stands in for it. The control "underline" brings its own left and top, so it stays outside and
// the skin's element remains visible.
TEST_F(Layout, ASkinContainerPlacesOnlyTheControlsWithoutAPlaceOfTheirOwn) {
  DynamicDialog* dialog = sized(300, 200,
                                "<label id='text' value='in'/><label id='underline' value='own' left='3' top='4'/>"
                                "<skin id='s' name='Link' controls='text,underline,missing' width='120' height='20'/>");
  DynamicControl* container = dialog->findControl("s");
  DynamicControl* text = dialog->findControl("text");
  EXPECT_EQ(text->container, container);
  EXPECT_EQ(windows->parentOf(text->window), container->window);
  EXPECT_EQ(text->left, "0");
  EXPECT_EQ(text->width, "120");
  EXPECT_FALSE(container->skinElement->findChild("text", false)->object()->visible());
  EXPECT_EQ(dialog->findControl("underline")->container, nullptr);
  EXPECT_TRUE(container->skinElement->findChild("underline", false)->object()->visible());
}

}  // namespace
}  // namespace kestrane::test
