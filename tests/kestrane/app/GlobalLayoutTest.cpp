// The main window's layout: arithmetic, then the real parts on faked windows.
#include "kestrane/app/GlobalLayout.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "tests/kestrane/app/AppFixture.h"

namespace kestrane::test {
namespace {

TEST(GlobalLayout, TheMiddleIsWhatTheTopAndBottomBarsLeave) {
  const MainLayoutInput input{{0, 0, 1024, 700}, 46, 96, 118, 212, 212};
  const MainLayoutResult r = computeMainLayout(input, {});
  EXPECT_EQ(r.floatArea, (EdgeRect{0, 46, 1024, 604}));
  EXPECT_EQ(r.left, (GroupPlace{0, 46, 558}));
  EXPECT_EQ(r.right, (GroupPlace{812, 46, 558}));
  EXPECT_EQ(r.bottomBar, (EdgeRect{0, 604, 1024, 700}));
  EXPECT_EQ(r.quickBarWidth, 0);
}

TEST(GlobalLayout, AQuickBarGetsTheWidthLeftOfTheCompassAndMakesTheBottomBarTaller) {
  const MainLayoutInput input{{10, 20, 1034, 720}, 46, 96, 118, 212, 200};
  int askedWidth = -1;
  const MainLayoutResult r = computeMainLayout(input, [&](int width) {
    askedWidth = width;
    return 30;
  });
  EXPECT_EQ(askedWidth, 1024 - 25 - 118);
  EXPECT_EQ(r.quickBarWidth, askedWidth);
  EXPECT_EQ(r.quickBarHeight, 30);
  EXPECT_EQ(r.bottomBar, (EdgeRect{10, 720 - 126, 1034, 720}));
  EXPECT_EQ(r.floatArea, (EdgeRect{10, 66, 1034, 594}));
  EXPECT_EQ(r.right, (GroupPlace{834, 66, 528}));
}

TEST(GlobalLayout, AWindowSmallerThanItsBarsLeavesAnEmptyMiddle) {
  const MainLayoutResult r = computeMainLayout({{0, 0, 300, 100}, 46, 96, 118, 212, 212}, {});
  EXPECT_EQ(r.floatArea.height(), 0);
  EXPECT_EQ(r.left.height, 0);
}

class MainLayoutTest : public AppFixture {};

TEST_F(MainLayoutTest, StartUpPutsTheBarsTheGroupsAndTheFloatAreaWhereTheSkinSays) {
  ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
  const EdgeRect area = skinForm()->clientRect();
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

}  // namespace
}  // namespace kestrane::test
