// The main window's layout: arithmetic, then the real parts on faked windows.
#include "kestrane/app/GlobalLayout.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "tests/kestrane/app/AppFixture.h"

namespace kestrane::test {
namespace {

// The first tests check computeMainLayout() as plain arithmetic, with no window: the bars take
// their heights first, and the middle goes to the float area and the two panel groups. The later
// ones start the client and compare the rectangles its windows really got with the same sums.
// There a quick bar arrives by server tags, and the bottom bar must grow and shrink with it.
TEST(GlobalLayout, TheMiddleIsWhatTheTopAndBottomBarsLeave) {
  // After the client area come the top bar's height 46, the bottom bar's height 96 and the
  // compass's width 118; the last number is the right group's width.
  const MainLayoutInput input{{0, 0, 1024, 700}, 46, 96, 118, 212, 212};
  const MainLayoutResult r = computeMainLayout(input, {});
  EXPECT_EQ(r.floatArea, (EdgeRect{0, 46, 1024, 604}));
  // The middle runs from 46 to 700 - 96 = 604, so a group is 558 high. The right one starts at
  // 1024 - 212 = 812.
  EXPECT_EQ(r.left, (GroupPlace{0, 46, 558}));
  EXPECT_EQ(r.right, (GroupPlace{812, 46, 558}));
  EXPECT_EQ(r.bottomBar, (EdgeRect{0, 604, 1024, 700}));
  EXPECT_EQ(r.quickBarWidth, 0);
}

TEST(GlobalLayout, AQuickBarGetsTheWidthLeftOfTheCompassAndMakesTheBottomBarTaller) {
  // The area starts at 10, 20 and not at zero, so a result that forgets the offset fails: the
  // middle begins at 20 + 46 = 66.
  const MainLayoutInput input{{10, 20, 1034, 720}, 46, 96, 118, 212, 200};
  int askedWidth = -1;
  // The callback is given the width the quick bar may use and returns the height it needs there.
  // An empty callback, as in the test above, means no quick bar.
  const MainLayoutResult r = computeMainLayout(input, [&](int width) {
    askedWidth = width;
    return 30;
  });
  EXPECT_EQ(askedWidth, 1024 - 25 - 118);
  EXPECT_EQ(r.quickBarWidth, askedWidth);
  EXPECT_EQ(r.quickBarHeight, 30);
  // The bar's 30 is added to the 96, giving 126. The middle then ends at 720 - 126 = 594 and is
  // 594 - 66 = 528 high.
  EXPECT_EQ(r.bottomBar, (EdgeRect{10, 720 - 126, 1034, 720}));
  EXPECT_EQ(r.floatArea, (EdgeRect{10, 66, 1034, 594}));
  EXPECT_EQ(r.right, (GroupPlace{834, 66, 528}));
}

TEST(GlobalLayout, AWindowSmallerThanItsBarsLeavesAnEmptyMiddle) {
  // The bars need 46 + 96 = 142 of the 100 there are. The height left over is held at 0 instead of
  // becoming -42.
  const MainLayoutResult r = computeMainLayout({{0, 0, 300, 100}, 46, 96, 118, 212, 212}, {});
  EXPECT_EQ(r.floatArea.height(), 0);
  EXPECT_EQ(r.left.height, 0);
}

class MainLayoutTest : public AppFixture {
 protected:
  // One server line: each element goes to the handler of its tag, as the link dispatches it.
  void serverLine(const std::string& markup) {
    // The markup is parsed under a root of its own, so one line may hold several elements side by
    // side.
    auto root = TeskDomNode::createElement("input");
    ASSERT_EQ(root->parse(markup), "") << markup;
    for (TeskDomNode* child = root->firstChild(); child != nullptr;) {
      // The next sibling is read before the handler runs, since a handler may take its element out
      // of the tree.
      TeskDomNode* next = child->nextSibling();
      if (ServerCommandHandler* handler = ServerCommandRegistry::find(child->getName()))
        handler->handle(child, root.get());
      child = next;
    }
  }
};

TEST_F(MainLayoutTest, StartUpPutsTheBarsTheGroupsAndTheFloatAreaWhereTheSkinSays) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  const EdgeRect area = skinForm()->clientRect();
  // With less room the middle would be held at 0, and the sums below would no longer apply.
  ASSERT_GT(area.height(), 46 + 96);
  const WindowId bottom = client->layout().bottomBarWindow();
  EXPECT_EQ(windows->window(bottom).rect, (EdgeRect{area.left, area.bottom - 96, area.right, area.bottom}));
  EXPECT_TRUE(windows->isShown(bottom));
  EXPECT_EQ(windows->window(windows->floatArea()).rect,
            (EdgeRect{area.left, area.top + 46, area.right, area.bottom - 96}));
  EXPECT_EQ(windows->window(PanelGroup::left()->window()).rect.left, area.left);
  EXPECT_EQ(windows->window(PanelGroup::right()->window()).rect.right, area.right);
  EXPECT_EQ(PanelGroup::right()->visibleHeight(), area.height() - 46 - 96);
}

TEST_F(MainLayoutTest, TheCurrentQuickBarWidensTheBottomBarWhileItShowsUntilItsDialogCloses) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  const EdgeRect area = skinForm()->clientRect();
  serverLine(
      "<openDialog id='qb' title='Actions' location='quickBar'><d><cmdButton id='a' value='A' cmd='a'/></d>"
      "</openDialog>");
  DynamicDialog* bar = DynamicDialogManager::instance().findDialog("qb");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(client->layout().last().bottomBar.height(), 96) << "not shown before the server switches to it";
  serverLine("<switchQuickBar id='qb'/>");
  EXPECT_EQ(client->layout().quickBar(), bar);
  const MainLayoutResult& laidOut = client->layout().last();
  const int compass = client->layout().bottomBar()->findChild("Compass", false)->width();
  // The same sum as in the arithmetic test, with the compass's width measured from the skin.
  EXPECT_EQ(laidOut.quickBarWidth, area.width() - 25 - compass);
  EXPECT_GT(laidOut.quickBarHeight, 0);
  EXPECT_EQ(laidOut.bottomBar.height(), 96 + laidOut.quickBarHeight);
  // The window itself is checked too, not just the computed result.
  EXPECT_EQ(windows->window(client->layout().bottomBarWindow()).rect.height(), 96 + laidOut.quickBarHeight);

  // The mode tags hide the strip with its bar: the bottom bar shrinks, and grows again.
  serverLine("<monopolize id='main'/>");
  EXPECT_EQ(client->layout().last().bottomBar.height(), 96);
  serverLine("<monopolize/>");
  // It grows back without a second switchQuickBar, so the bar stayed the current one while hidden.
  EXPECT_EQ(client->layout().last().bottomBar.height(), 96 + laidOut.quickBarHeight);

  serverLine("<closeDialog id='qb'/>");
  // The layout is run by hand before this check; after the mode tags above, the new height is read
  // straight away.
  client->layout().run();
  EXPECT_EQ(client->layout().quickBar(), nullptr);
  EXPECT_EQ(client->layout().last().bottomBar.height(), 96);
}

}  // namespace
}  // namespace kestrane::test
