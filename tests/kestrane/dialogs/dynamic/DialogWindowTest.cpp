// The dialog window: its locations (the status bar, the quick bars, panels and floating frames),
// its flags, moving between frames, taking controls away, and closing while its events run.
#include "DialogFixture.h"

namespace kestrane::test {
namespace {

using DialogWindow = DialogFixture;

TEST_F(DialogWindow, TheStatusBarSitsOnTheSkinsStatBar) {
  hooks->bar = FakeFrameWindows::kMain;
  serverLine(
      "<openDialog id='status' location='statBar' width='500' height='20'><d><label id='a' value='x'/></d></openDialog>");
  DynamicDialog* bar = manager().findDialog("status");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(DynamicDialog::statusBarDialog(), bar);
  EXPECT_EQ(bar->defaultControlHeight(), "1");
  EXPECT_EQ(bar->frame(), nullptr);
  EXPECT_EQ(windows->parentOf(bar->outerWindow()), FakeFrameWindows::kMain);
  const EdgeRect at = windows->rect(bar->outerWindow());
  EXPECT_EQ(at.left, 342);
  EXPECT_EQ(at.top, 70);
  // The program places it over the bar's rectangle.
  bar->placeAt(FakeFrameWindows::kMain, 300, 60, 400, 22);
  EXPECT_EQ(windows->rect(bar->outerWindow()), (EdgeRect{300, 60, 700, 82}));
  EXPECT_EQ(bar->width(), 400);
  // Closed, nothing points at it any more.
  serverLine("<closeDialog id='status'/>");
  EXPECT_EQ(DynamicDialog::statusBarDialog(), nullptr);
}

TEST_F(DialogWindow, AStatusBarNarrowerThanItsControlsKeepsThemOnItsOneRowWithoutScrollBars) {
  hooks->bar = FakeFrameWindows::kMain;
  serverLine(
      "<openDialog id='status' location='statBar' width='544' height='20'><d><label id='a' value='Tide' width='90' "
      "height='18'/><label id='b' value='3600' width='160' height='18'/><label id='c' value='Saltmere, the Old Quay' "
      "width='260' height='18'/></d></openDialog>");
  DynamicDialog* bar = manager().findDialog("status");
  ASSERT_NE(bar, nullptr);
  for (int width : {544, 400, 200}) {
    bar->placeAt(FakeFrameWindows::kMain, 300, 60, width, 22);
    const int top = rectOf(bar->findControl("a")).top;
    for (const char* id : {"b", "c"})
      EXPECT_EQ(rectOf(bar->findControl(id)).top, top) << id << " went below the bar's row at width " << width;
    EXPECT_GT(rectOf(bar->findControl("c")).left, rectOf(bar->findControl("b")).left) << width;
    // What does not fit runs off its end: a scroll bar would lie over the row's text.
    for (const char* scrollBar : {"status_HSB", "status_VSB"})
      EXPECT_EQ(bar->findControl(scrollBar), nullptr) << scrollBar << " covers the bar at width " << width;
  }
}

TEST_F(DialogWindow, AStatusBarTooNarrowForItsControlsFirstTakesTheRoomItsLabelsShowNothingIn) {
  hooks->bar = FakeFrameWindows::kMain;
  // The demo's bar: a label, the tide's bar and the place's label (7 pixels a character here).
  serverLine(
      "<openDialog id='status' location='statBar' width='544' height='20'><d><label id='a' value='Tide turns in' "
      "width='90' height='18'/><progressBar id='b' value='40' width='160' height='18'/><label id='c' "
      "value='Saltmere, the Old Quay' width='260' height='18'/></d></openDialog>");
  DynamicDialog* bar = manager().findDialog("status");
  ASSERT_NE(bar, nullptr);
  const struct {
    int width;
    int placeLeft, placeWidth;  // the place's label
  } cases[] = {
      {544, 254, 260},        // room for all: the widths as given
      {420, 254, 420 - 254},  // the place's label gives up what it does not show, and ends at the bar's end
      {300, 254, 300 - 254},  // still too little: it is cut to the bar's end, its text ending in "…"
  };
  for (const auto& c : cases) {
    bar->placeAt(FakeFrameWindows::kMain, 300, 60, c.width, 22);
    EXPECT_EQ(rectOf(bar->findControl("a")).width(), 90) << "its text is wider than it: nothing to give";
    EXPECT_EQ(rectOf(bar->findControl("b")).width(), 160) << "a bar shows all of its width";
    const EdgeRect place = rectOf(bar->findControl("c"));
    EXPECT_EQ(place.left, c.placeLeft) << c.width;
    EXPECT_EQ(place.width(), c.placeWidth) << c.width;
  }
  // Wide again: the widths as given.
  bar->placeAt(FakeFrameWindows::kMain, 300, 60, 600, 22);
  EXPECT_EQ(rectOf(bar->findControl("c")).width(), 260);
}

TEST_F(DialogWindow, AQuickBarIsMadeInTheBarWindowAndStaysHidden) {
  serverLine(
      "<openDialog id='qb' title='Actions' location='quickBar'><d><cmdButton id='a' value='A' cmd='a' height='5'/></d></openDialog>");
  DynamicDialog* bar = manager().findDialog("qb");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(windows->rect(bar->outerWindow()).left, 25);
  EXPECT_EQ(windows->rect(bar->outerWindow()).top, 2);
  EXPECT_FALSE(windows->isShown(bar->clientWindow()));
  // A button lower than the bar's default height takes the default.
  EXPECT_EQ(bar->findControl("a")->height, "16");
  bar->showWindows(true);
  EXPECT_TRUE(windows->isShown(bar->clientWindow()));
}

TEST_F(DialogWindow, ResidentDialogsHaveARowInTheWindowsPanel) {
  DynamicDialog* resident = open("r", "", " resident='true'");
  DynamicDialog* plain = open("p", "");
  WindowsPanel* panel = WindowsPanel::existing();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->rows().size(), 1u);
  EXPECT_EQ(panel->rows()[0].window, resident);
  EXPECT_TRUE(resident->has(kWindowResident));
  EXPECT_TRUE(resident->stayOpen());
  EXPECT_FALSE(plain->has(kWindowResident));
  // Hidden, it stays.
  resident->setVisible(false);
  EXPECT_NE(manager().findDialog("r"), nullptr);
}

TEST_F(DialogWindow, MovingToAnotherFrameKeepsTheControls) {
  DynamicDialog* dialog = open("m", "<label id='a' value='x'/>");
  DynamicControl* label = dialog->findControl("a");
  const WindowId outer = dialog->outerWindow();
  const WindowId newFrame = frames->createWindow(FrameWindows::Kind::Plain, 0, {0, 0, 400, 300}, nullptr);
  dialog->create(newFrame, 7, 9);
  EXPECT_EQ(dialog->outerWindow(), outer);
  EXPECT_EQ(windows->parentOf(outer), newFrame);
  EXPECT_EQ(windows->rect(outer).left, 7);
  EXPECT_EQ(dialog->findControl("a"), label);
  EXPECT_EQ(dialog->controls().size(), 1u);
}

TEST_F(DialogWindow, RemovingAControlUnregistersAllItsSkinElements) {
  DynamicDialog* dialog = open("u", "<upDownEditBox id='n' value='1' min='0' max='9' width='80'/>");
  DynamicControl* box = dialog->findControl("n");
  ASSERT_EQ(box->eventElements.size(), 4u);  // the box and its thumb and arrows
  std::vector<SkinElement*> registered = box->eventElements;
  for (SkinElement* element : registered) EXPECT_EQ(handlerOf(element), dialog);
  serverLine("<dialogData id='u' clear=''/>");
  for (SkinElement* element : registered) EXPECT_EQ(handlerOf(element), nullptr);
  EXPECT_TRUE(dialog->elements().size() <= 1u);  // only its own client window's
}

TEST_F(DialogWindow, RemovingAControlWithTheFocusGivesItToTheCommandLine) {
  DynamicDialog* dialog = open("f", "<editBox id='e' value='' width='80' focus=''/><label id='l' value='x'/>");
  DynamicControl* edit = dialog->findControl("e");
  EXPECT_EQ(windows->focus, edit->window);
  const int before = links->focusRequests;
  dialog->removeControl(dialog->findControl("l"));
  EXPECT_EQ(links->focusRequests, before);
  dialog->removeControl(edit);
  EXPECT_EQ(links->focusRequests, before + 1);
  // The dialog's own vertical bar never moves the focus.
  serverLine("<dialogData id='f'><label id='far' value='x' top='900' left='0'/></dialogData>");
  ASSERT_NE(dialog->verticalBar(), nullptr);
  windows->focus = 0;
  const int now = links->focusRequests;
  dialog->removeControl(const_cast<DynamicControl*>(dialog->verticalBar()));
  EXPECT_EQ(links->focusRequests, now);
}

TEST_F(DialogWindow, ClearingLeavesNoControlsBarsOrFlow) {
  DynamicDialog* dialog = open("c", "<label id='a' value='1' width='400' height='400'/>");
  ASSERT_NE(dialog->cornerControl(), nullptr);
  dialog->clearControls();
  EXPECT_TRUE(dialog->controls().empty());
  EXPECT_EQ(dialog->verticalBar(), nullptr);
  EXPECT_EQ(dialog->horizontalBar(), nullptr);
  EXPECT_EQ(dialog->cornerControl(), nullptr);
  EXPECT_EQ(dialog->flow().x, 0);
  EXPECT_EQ(dialog->flow().y, 0);
  EXPECT_EQ(dialog->flow().rowHeight, 0);
  EXPECT_EQ(dialog->flow().maxBottom, 0);
  EXPECT_EQ(windows->children(dialog->clientWindow()).size(), 0u);
}

TEST_F(DialogWindow, ABarOfTheDialogsNameWithoutRangeScrollsNothing) {
  DynamicDialog* dialog = open("z", "<vScrollBar id='z_VSB' value='0' min='0' max='0' width='16' height='50'/>");
  DynamicControl* bar = dialog->findControl("z_VSB");
  dialog->onScroll(bar->skinElement, skin::ScrollCode::LineDown, 0);
  EXPECT_EQ(dialog->verticalPercent(), 0);
  EXPECT_EQ(dialog->verticalPosition(), 0);
}

TEST_F(DialogWindow, ServerCloseWhileItsMenuIsUpWaitsForTheMenu) {
  DynamicDialog* dialog = open("m", "<customMenuLink id='c' value='Act' content_text='A,B' content_value='a,b'/>");
  DynamicControl* link = dialog->findControl("c");
  // The menu is up (a nested loop): meanwhile the server closes the dialog.
  skinWindows.onMenu = [&] { serverLine("<closeDialog id='m'/>"); };
  skinWindows.menuAnswers = {1};
  windows->leftDown(link->window);
  EXPECT_EQ(manager().findDialog("m"), nullptr);
  // The choice of a closed dialog sends nothing; the dialog goes after the event.
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(manager().closingDialogs(), 1u);
  services.clock->advance(5);
  EXPECT_EQ(manager().closingDialogs(), 0u);
}

TEST_F(DialogWindow, ADialogWithATargetTakesDroppedLinks) {
  DynamicDialog* with = open("t", "<label id='a' value='x'/>", " target='bag'");
  DynamicDialog* without = open("n", "<label id='a' value='x'/>");
  EXPECT_TRUE(with->acceptsLinkDrop(with->clientWindow()));
  EXPECT_EQ(with->linkDropTarget(with->findControl("a")->window), "bag");
  EXPECT_FALSE(without->acceptsLinkDrop(without->clientWindow()));
  EXPECT_EQ(without->linkDropTarget(without->clientWindow()), "");
}

TEST_F(DialogWindow, TheCursorShowsWhatAControlDoes) {
  DynamicDialog* dialog = open("c",
                               "<cmdButton id='b' value='B' cmd='b'/><label id='l' value='x'/>"
                               "<upDown id='u' value='1' min='0' max='9' width='32' height='28'/>");
  EXPECT_EQ(windows->cursorOver(dialog->findControl("b")->window), WindowCursor::Hand);
  EXPECT_EQ(windows->cursorOver(dialog->findControl("l")->window), WindowCursor::Default);
  DynamicControl* upDown = dialog->findControl("u");
  const EdgeRect at = windows->screenRect(upDown->window);
  windows->cursor = {at.left + 4, at.top + 14};
  EXPECT_EQ(windows->cursorOver(upDown->window), WindowCursor::SizeNorthSouth);
  windows->cursor = {at.left + 4, at.top + 1};
  EXPECT_EQ(windows->cursorOver(upDown->window), WindowCursor::Hand);
}

}  // namespace
}  // namespace kestrane::test
