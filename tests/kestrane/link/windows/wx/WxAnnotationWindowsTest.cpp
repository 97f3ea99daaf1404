// The annotate effect's frame on real windows: four pop-ups of our own around the window, presses
// into the window told to the effect after the event, and a window that goes no longer found.
#include "kestrane/link/windows/wx/WxAnnotationWindows.h"

#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/uiaction.h>

#include "tests/kestrane/link/windows/wx/WxWindowsFixture.h"

namespace kestrane::test {
namespace {

// Counts instead of flags, so that an event told twice fails the test.
struct RecordedTargetEvents : AnnotationTargetEvents {
  void targetPressed() override { ++presses; }
  void targetGone() override { ++gone; }
  int presses = 0;
  int gone = 0;
};

// `side` here hides the base fixture's member of the same name, which is a WxFrameWindows.
class WxAnnotationWindowsTest : public WxWindowsFixture {
 protected:
  // The base goes first because it creates `main`, the parent that owns the target panel.
  void SetUp() override {
    WxWindowsFixture::SetUp();
    target = new wxPanel(main, wxID_ANY, wxPoint(200, 150), wxSize(120, 40));
    target->SetBackgroundColour(wxColour(90, 60, 40));
    settle();
  }
  // The program's pop-ups that show now.
  static std::vector<wxRect> shownPopups() {
    // Looks at the top-level windows and their direct children, no deeper.
    std::vector<wxRect> out;
    auto take = [&out](wxWindow* w) {
      if (dynamic_cast<wxPopupWindow*>(w) != nullptr && w->IsShown()) out.push_back(w->GetScreenRect());
    };
    for (wxWindow* w : wxTopLevelWindows) {
      take(w);
      for (wxWindow* child : w->GetChildren()) take(child);
    }
    return out;
  }

  wxPanel* target = nullptr;
  WxAnnotationWindows side;
};

TEST_F(WxAnnotationWindowsTest, TheFrameLiesAroundTheWindowAndAPressIntoItIsToldAfterTheEvent) {
  const std::optional<EdgeRect> rect = side.screenRect(idOf(target));
  ASSERT_TRUE(rect.has_value());
  EXPECT_EQ(*rect, edgeRectOf(target->GetScreenRect()));
  const skin::Point centre{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
  EXPECT_FALSE(side.covered(idOf(target), centre));

  // The frame's outer edge lies 3 pixels outside the target on each side, so four strips can
  // surround it and leave the target itself bare.
  side.showFrame({rect->left - 3, rect->top - 3, rect->right + 3, rect->bottom + 3}, 0x00B3B35F, 0x00504F2A);
  settle();
  const std::vector<wxRect> strips = shownPopups();
  ASSERT_EQ(strips.size(), 4u);
  for (const wxRect& strip : strips) EXPECT_FALSE(strip.Intersects(target->GetScreenRect())) << "nothing covers it";
  side.hideFrame();
  settle();
  EXPECT_TRUE(shownPopups().empty());

  RecordedTargetEvents events;
  side.watch(idOf(target), &events);
  wxUIActionSimulator mouse;
  // (60, 20) is the middle of the 120 by 40 panel. The event loop runs before the pointer is asked
  // about, so that the move has arrived.
  mouse.MouseMove(target->ClientToScreen(wxPoint(60, 20)));
  settle(2);
  EXPECT_EQ(side.windowUnderPointer(), idOf(target));
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  // The press is told only after its event, so the count is read once the loop has run.
  settle();
  EXPECT_EQ(events.presses, 1);

  target->Destroy();
  settle();
  EXPECT_EQ(events.gone, 1);
  EXPECT_FALSE(side.screenRect(idOf(target)).has_value());
  // `events` is a local and `side` outlives it, so the watch ends before the test returns.
  side.unwatch();
}

}  // namespace
}  // namespace kestrane::test
