// A window counts as covered only while a shown window stacked over it, in its parent or in a
// parent of its parent, holds all of it; it is out of sight also while its top-level window is
// hidden or minimized, or another of the program's top-level windows lies over all of it. A paint
// has nothing to do where children that paint all of themselves lie over what it was asked for.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <optional>

#include "kestrane/platform/wx/CoveredWindows.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::platform {
namespace {

// Until the toolkit has laid out and shown what was asked (a generous while on a busy desktop).
void settleWindows() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < end) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxMilliSleep(5);
  }
}

TEST(CoveredWindows, CoveredOnlyWhileAShownWindowAboveHoldsAllOfIt) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "covers", wxPoint(0, 0), wxSize(400, 300));
  // Made later, a window lies above those made before it.
  auto* below = new wxWindow(frame, wxID_ANY, wxPoint(10, 10), wxSize(100, 80));
  auto* holder = new wxWindow(frame, wxID_ANY, wxPoint(200, 10), wxSize(150, 150));
  auto* inner = new wxWindow(holder, wxID_ANY, wxPoint(5, 5), wxSize(50, 50));
  auto* above = new wxWindow(frame, wxID_ANY, wxPoint(5, 5), wxSize(120, 100));
  frame->Show();
  settleWindows();
  EXPECT_TRUE(coveredWhole(below));
  EXPECT_FALSE(coveredWhole(above));
  EXPECT_FALSE(coveredWhole(inner));
  EXPECT_FALSE(coveredWhole(frame)) << "the desktop stacks top-level windows";

  struct Case {
    const char* what;
    wxPoint position;
    wxSize size;
    bool coversBelow;
  };
  const Case cases[] = {
      {"the same rectangle", wxPoint(10, 10), wxSize(100, 80), true},
      {"one pixel short on the right", wxPoint(10, 10), wxSize(99, 80), false},
      {"one pixel short at the top", wxPoint(10, 11), wxSize(100, 79), false},
      {"beside it", wxPoint(150, 10), wxSize(100, 80), false},
  };
  for (const Case& c : cases) {
    above->SetSize(wxRect(c.position, c.size));
    settleWindows();
    EXPECT_EQ(coveredWhole(below), c.coversBelow) << c.what;
  }

  // Over the holder, the window covers what the holder holds too.
  above->SetSize(wxRect(wxPoint(190, 0), wxSize(200, 200)));
  settleWindows();
  EXPECT_TRUE(coveredWhole(inner));
  above->Hide();
  settleWindows();
  EXPECT_FALSE(coveredWhole(inner)) << "a hidden window covers nothing";
  above->Show();
  holder->Raise();
  settleWindows();
  EXPECT_FALSE(coveredWhole(inner)) << "raised above its cover";
  frame->Destroy();
  settleWindows();
}

// The toolkit asks a window to paint wherever its children are asked to: what lies under children
// that paint all of themselves is theirs to paint.
TEST(CoveredWindows, NothingToPaintWhereShownChildrenPaintAllOfThemselves) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "skin", wxPoint(0, 0), wxSize(400, 300));
  auto* skin = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  new wxWindow(frame, wxID_ANY, wxPoint(350, 250), wxSize(20, 20));
  auto* text = new wxWindow(skin, wxID_ANY, wxPoint(10, 10), wxSize(100, 80));
  text->Bind(wxEVT_PAINT, [text](wxPaintEvent&) { wxPaintDC dc(text); });
  std::optional<bool> nothing;
  skin->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(skin);
    nothing = nothingToPaint(skin);
  });
  frame->Show();
  settleWindows();

  struct Case {
    const char* what;
    wxRect update;
    wxBackgroundStyle childStyle;
    bool childShown;
    bool nothing;
  };
  const Case cases[] = {
      {"under the child", wxRect(20, 20, 50, 50), wxBG_STYLE_PAINT, true, true},
      {"the child's whole rectangle", wxRect(10, 10, 100, 80), wxBG_STYLE_PAINT, true, true},
      {"one pixel beyond it", wxRect(10, 10, 101, 80), wxBG_STYLE_PAINT, true, false},
      {"beside it", wxRect(150, 10, 50, 50), wxBG_STYLE_PAINT, true, false},
      {"a child that leaves its background to the toolkit", wxRect(20, 20, 50, 50), wxBG_STYLE_ERASE, true, false},
      {"a hidden child", wxRect(20, 20, 50, 50), wxBG_STYLE_PAINT, false, false},
  };
  for (const Case& c : cases) {
    text->SetBackgroundStyle(c.childStyle);
    text->Show(c.childShown);
    settleWindows();
    nothing.reset();
    skin->RefreshRect(c.update, false);
    skin->Update();
    settleWindows();
    ASSERT_TRUE(nothing.has_value()) << c.what << ": no paint";
    EXPECT_EQ(*nothing, c.nothing) << c.what;
  }
  frame->Destroy();
  settleWindows();
}

TEST(CoveredWindows, TheDrawingStopsAtAWindowCoveredWholeAndReachesItsChildrenOnceItShows) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "stack", wxPoint(0, 0), wxSize(400, 300));
  auto* below = new wxWindow(frame, wxID_ANY, wxPoint(10, 10), wxSize(100, 80));
  auto* inside = new wxWindow(below, wxID_ANY, wxPoint(5, 5), wxSize(50, 50));
  auto* above = new wxWindow(frame, wxID_ANY, wxPoint(5, 5), wxSize(120, 100));
  drawNothingInsideWhileCovered(*below);
  int insidePaints = 0;
  inside->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(inside);
    ++insidePaints;
  });
  frame->Show();
  settleWindows();
  const auto repaintAll = [&] {
    insidePaints = 0;
    frame->Refresh();
    frame->Update();
    settleWindows();
  };
  repaintAll();
  EXPECT_EQ(insidePaints, 0) << "covered";
  above->Move(200, 10);
  settleWindows();
  EXPECT_GT(insidePaints, 0) << "uncovered, it was not painted";
  repaintAll();
  EXPECT_GT(insidePaints, 0);
  frame->Destroy();
  settleWindows();
}

TEST(CoveredWindows, OutOfSightUnderAnotherTopLevelWindowAndWhileHiddenOrMinimized) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "story", wxPoint(0, 0), wxSize(400, 300));
  auto* inner = new wxWindow(frame, wxID_ANY, wxPoint(150, 100), wxSize(50, 50));
  // A second child, so that the frame does not stretch the first over all of it.
  new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
  frame->Show();
  settleWindows();
  EXPECT_FALSE(outOfSight(inner));
  EXPECT_FALSE(outOfSight(frame)) << "the desktop stacks top-level windows";

  // A detached window or a dialog, over the inner window and well beyond it.
  auto* cover = new wxFrame(frame, wxID_ANY, "cover", wxDefaultPosition, wxSize(300, 300));
  cover->Show();
  settleWindows();
  const auto coverAt = [&](wxPoint position) {
    cover->Move(position);
    cover->Raise();
    settleWindows();
  };
  const wxPoint innerAt = inner->GetScreenPosition();
  coverAt(innerAt - wxPoint(100, 100));
  GList* stack = gdk_screen_get_window_stack(gdk_screen_get_default());
  if (stack == nullptr) {
    frame->Destroy();
    settleWindows();
    GTEST_SKIP() << "no window manager stacks the windows";
  }
  g_list_free_full(stack, g_object_unref);
  EXPECT_FALSE(coveredWhole(inner)) << "siblings only";
  EXPECT_TRUE(outOfSight(inner));
  coverAt(innerAt + wxPoint(100, 0));
  EXPECT_FALSE(outOfSight(inner)) << "beside it";
  coverAt(innerAt - wxPoint(100, 100));
  frame->Raise();
  settleWindows();
  EXPECT_FALSE(outOfSight(inner)) << "raised above its cover";
  cover->Hide();
  settleWindows();
  EXPECT_FALSE(outOfSight(inner)) << "a hidden window covers nothing";

  frame->Iconize(true);
  settleWindows();
  EXPECT_TRUE(outOfSight(inner)) << "minimized";
  frame->Iconize(false);
  settleWindows();
  EXPECT_FALSE(outOfSight(inner)) << "restored";
  frame->Hide();
  settleWindows();
  EXPECT_TRUE(outOfSight(inner)) << "hidden";
  frame->Destroy();
  settleWindows();
}

// A text window under a burst asks this once a frame: while no other top-level window lies where
// it could cover the window, the display is not asked anything, as an answer waits until the
// display server has drawn all the program sent it.
TEST(CoveredWindows, OutOfSightAsksTheDisplayNothingWhileNoOtherTopLevelWindowCouldCoverIt) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "story", wxPoint(0, 0), wxSize(400, 300));
  auto* inner = new wxWindow(frame, wxID_ANY, wxPoint(150, 100), wxSize(50, 50));
  new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
  auto* beside = new wxFrame(frame, wxID_ANY, "beside", wxDefaultPosition, wxSize(100, 100));
  frame->Show();
  beside->Show();
  settleWindows();
  beside->Move(inner->GetScreenPosition() + wxPoint(200, 0));
  settleWindows();
  GdkDisplay* gdk = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(gdk)) {
    frame->Destroy();
    settleWindows();
    GTEST_SKIP() << "not on X11";
  }
  Display* display = gdk_x11_display_get_xdisplay(gdk);
  const unsigned long before = NextRequest(display);
  EXPECT_FALSE(outOfSight(inner));
  EXPECT_EQ(NextRequest(display), before) << "requests made";
  frame->Destroy();
  settleWindows();
}

}  // namespace
}  // namespace kestrane::platform
