// Frames, panels and the windows panel on real windows: what wx shows and where, re-hosting on
// the desktop, and the user's mouse driving drags, clicks and sizing through the X server.
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/toplevel.h>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "tests/kestrane/link/windows/wx/WxWindowsFixture.h"

namespace kestrane::test {
namespace {

// A ContentWindow outlives its frames: docking, floating and detaching may give it another one.
// The tests therefore keep the ContentWindow and ask it for its frame again after such a step.
class WxWindowsTest : public WxWindowsFixture {
 protected:
  // The content's size. The frame adds 2 to the width and 33 to the height, so 300 by 150 shows as
  // 302 by 183.
  static constexpr int kWidth = 300, kHeight = 150;

  // Makes a window whose place is known beforehand: the place is written to Settings first, and
  // loadPlacement then puts the frame there. An entry already stored under the name is reused and
  // overwritten. The caller owns the window.
  std::unique_ptr<ColorWindow> floating(const std::string& name, int x, int y, std::uint32_t flags = kFloating) {
    auto w = std::make_unique<ColorWindow>(flags, name, "Window " + name, kWidth, kHeight, wxColour(40, 70, 90));
    TeskDomNode* node = Settings::instance()->findEntry("stream", name);
    if (node == nullptr) node = Settings::instance()->createEntry("stream", "w", name);
    node->setAttribute("x", std::to_string(x));
    node->setAttribute("y", std::to_string(y));
    node->setAttribute("width", std::to_string(kWidth));
    node->setAttribute("height", std::to_string(kHeight));
    w->loadPlacement(nullptr);
    // A resident window made before the server's setup ends starts hidden: the test shows it.
    if (w->isVisibleSetting()) shownWhole(*w);
    return w;
  }
  // Waits until the frame shows at its full size: the corner and caption points the tests press
  // are read from where it is shown.
  static bool shownWhole(ContentWindow& w) {
    return settleUntil([&] {
      wxWindow* frame = frameWindow(w);
      return frame != nullptr && frame->IsShownOnScreen() && frame->GetSize() == wxSize(kWidth + 2, kHeight + 33);
    });
  }
  // Finds the wx window by the id that the frame's concrete type holds. The result is null while
  // the window has neither a floating nor a panel frame, since dynamic_cast of a null pointer is
  // null too.
  static wxWindow* frameWindow(ContentWindow& w) {
    if (auto* f = dynamic_cast<FloatFrame*>(w.frame())) return windowOf(f->windowId());
    if (auto* p = dynamic_cast<PanelFrame*>(w.frame())) return windowOf(p->windowId());
    return nullptr;
  }
  // A screen point inside the caption of a floating frame, clear of its buttons.
  static wxPoint captionOf(ContentWindow& w) { return frameWindow(w)->ClientToScreen(wxPoint(120, 12)); }
};

TEST_F(WxWindowsTest, AFloatingFrameHostsItsContentInASkinnedWindowOfTheFloatArea) {
  auto w = floating("sone", 300, 100);
  wxWindow* frame = frameWindow(*w);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetParent(), windowOf(side->floatArea()));
  EXPECT_TRUE(frame->IsShownOnScreen());
  EXPECT_EQ(frame->GetPosition(), wxPoint(300, 100));
  EXPECT_EQ(frame->GetSize(), wxSize(302, 183));
  ASSERT_NE(w->panel(), nullptr);
  EXPECT_EQ(w->panel()->GetParent(), frame);
  // One pixel of frame lies left of the content and 32 above it, which leaves 302 - 1 - 300 = 1 on
  // the right and 183 - 32 - 150 = 1 below.
  EXPECT_EQ(w->panel()->GetPosition(), wxPoint(1, 32));
  EXPECT_EQ(w->panel()->GetSize(), wxSize(300, 150));
  screenshot("floating-frame");
}

TEST_F(WxWindowsTest, TheIdlePassStopsAtTheFloatAreaWhateverTheNumberOfFrames) {
  auto w = floating("sone", 300, 100);
  wxWindow* frame = frameWindow(*w);
  ASSERT_NE(frame, nullptr);
  int areaIdles = 0;
  int frameIdles = 0;
  windowOf(side->floatArea())->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
    ++areaIdles;
    event.Skip();
  });
  frame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
    ++frameIdles;
    event.Skip();
  });
  const wxIdleMode mode = wxIdleEvent::GetMode();
  // In this mode wx offers idle events even to windows that did not ask for them, so a frame count
  // of zero means that the area kept the pass from its children. The mode is global to the
  // program, hence the saving and putting back.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL);
  wxTheApp->ProcessIdle();
  wxIdleEvent::SetMode(mode);
  EXPECT_GT(areaIdles, 0);
  EXPECT_EQ(frameIdles, 0);
}

TEST_F(WxWindowsTest, DetachingReHostsTheFrameOnTheDesktopAndBack) {
  auto w = floating("sdetach", 300, 100);
  w->setDetached(true);
  settle();
  wxWindow* frame = frameWindow(*w);
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(wxGetTopLevelParent(frame), top) << "a detached frame lives in a window of its own";
  EXPECT_EQ(w->panel()->GetParent(), frame);
  EXPECT_TRUE(w->panel()->IsShownOnScreen());
  // One the window manager may size: not fixed at the size it came with.
  auto* shell = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(frame));
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(shell->HasFlag(wxRESIZE_BORDER));
  // GTK is asked as well, because the wx flag tells the style requested and not what the toolkit's
  // window ended up with.
  EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(shell->GetHandle())));

  w->setDetached(false);
  settle();
  // Looked up again, as the pointer from the detached time may no longer be the frame's window.
  frame = frameWindow(*w);
  EXPECT_EQ(frame->GetParent(), windowOf(side->floatArea()));
  EXPECT_EQ(w->panel()->GetParent(), frame);
  EXPECT_EQ(frame->GetPosition(), wxPoint(300, 100));
}

TEST_F(WxWindowsTest, AutoHideAsksTheDesktopWhatLiesUnderThePointer) {
  auto w = floating("shide", 300, 100);
  auto* frame = dynamic_cast<FloatFrame*>(w->frame());
  ASSERT_NE(frame, nullptr);
  wxUIActionSimulator mouse;
  mouse.MouseMove(main->ClientToScreen(wxPoint(700, 560)));
  settle();
  EXPECT_EQ(side->windowUnderCursor(), side->floatArea());
  frame->onMenuCommand(kMenuAutoHide);
  // The frame's timer follows the test's clock, so forty periods pass within this call and the
  // closing has run to its end.
  clock().advance(FloatFrame::kAutoHidePeriod * 40);
  EXPECT_FALSE(frame->isExpanded());
  EXPECT_EQ(frameWindow(*w)->GetSize().y, frame->currentHeight());

  // The pointer comes to rest on the caption: the frame opens; over its content it stays open.
  mouse.MouseMove(captionOf(*w));
  settle();
  EXPECT_EQ(side->windowUnderCursor(), frame->windowId());
  clock().advance(FloatFrame::kAutoHidePeriod * 25);
  EXPECT_TRUE(frame->isExpanded());
  EXPECT_EQ(frame->currentHeight(), frame->fullHeight());
  // Lets the reopened frame lay itself out, so that the next point is read from where the content
  // now is.
  settle();
  mouse.MouseMove(w->panel()->ClientToScreen(wxPoint(150, 100)));
  settle();
  EXPECT_EQ(side->windowUnderCursor(), frame->windowId()) << "the content is the frame's";
  clock().advance(FloatFrame::kAutoHidePeriod * 40);
  EXPECT_TRUE(frame->isExpanded());
  // Open under the pointer, it rests: nothing ticks while the pointer stays.
  EXPECT_FALSE(frame->autoHideAwake());
  // The pointer leaving wakes it, and it closes again.
  mouse.MouseMove(main->ClientToScreen(wxPoint(700, 560)));
  settle();
  EXPECT_TRUE(frame->autoHideAwake());
  clock().advance(FloatFrame::kAutoHidePeriod * 60);
  EXPECT_FALSE(frame->isExpanded());
  EXPECT_FALSE(frame->autoHideAwake());
}

TEST_F(WxWindowsTest, DraggingACaptionMovesTheFrameAndTheSettingsKeepItsPlace) {
  auto w = floating("smove", 300, 100);
  const wxPoint from = captionOf(*w);
  // The drag is relative to the point pressed: 120 across and 90 down take the frame from (300,
  // 100) to (420, 190).
  ASSERT_TRUE(mouseDrag(from, from + wxPoint(120, 90)));
  wxWindow* frame = frameWindow(*w);
  EXPECT_EQ(frame->GetPosition(), wxPoint(420, 190));
  EXPECT_EQ(Settings::instance()->findEntry("stream", "smove")->getAttribute("x"), "420");
  EXPECT_EQ(Settings::instance()->findEntry("stream", "smove")->getAttribute("y"), "190");
  // The release must end the drag fully. A capture still held by the main window would go on
  // taking mouse input meant for other windows.
  EXPECT_EQ(FloatFrame::dragged(), nullptr);
  EXPECT_FALSE(main->HasCapture());
}

TEST_F(WxWindowsTest, AFrameDraggedOntoTheRightGroupBecomesAPanelThere) {
  auto w = floating("sdock", 300, 100);
  const wxPoint target = windowOf(right->window())->ClientToScreen(wxPoint(right->width() / 2, 60));
  ASSERT_TRUE(mouseDrag(captionOf(*w), target));
  // Docking swaps the FloatFrame for a PanelFrame under the same ContentWindow, so the frame's
  // type tells when the drop has been handled.
  ASSERT_TRUE(settleUntil([&] { return dynamic_cast<PanelFrame*>(w->frame()) != nullptr; }));
  auto* panel = dynamic_cast<PanelFrame*>(w->frame());
  EXPECT_EQ(panel->group(), right.get());
  wxWindow* own = windowOf(panel->windowId());
  EXPECT_EQ(own->GetParent(), windowOf(right->window()));
  EXPECT_EQ(w->panel()->GetParent(), own);
  EXPECT_TRUE(w->panel()->IsShownOnScreen());
  EXPECT_FALSE(windowOf(PanelFrame::dropIndicator())->IsShownOnScreen());
  screenshot("docked-panel");

  // Dragged out again by its caption, it floats where it is let go.
  const wxPoint caption = own->ClientToScreen(wxPoint(60, 10));
  const wxPoint area = windowOf(side->floatArea())->ClientToScreen(wxPoint(400, 300));
  ASSERT_TRUE(mouseDrag(caption, area));
  ASSERT_TRUE(settleUntil([&] { return dynamic_cast<FloatFrame*>(w->frame()) != nullptr; }));
  EXPECT_TRUE(right->panels().empty());
  EXPECT_TRUE(w->panel()->IsShownOnScreen());
  EXPECT_EQ(Settings::instance()->findEntry("stream", "sdock")->getAttribute("location"), "center");
}

TEST_F(WxWindowsTest, AClickOnAPanelsCaptionCollapsesItAndAnotherOpensIt) {
  auto w = std::make_unique<ColorWindow>(kFloating, "spanel", "Panel", 190, 120, wxColour(90, 60, 40));
  PanelFrame* frame = PanelFrame::create(*w, right.get(), false);
  settle();
  wxWindow* own = windowOf(frame->windowId());
  // Read once for both clicks: the caption stays in place while the panel collapses below it.
  const wxPoint caption = own->ClientToScreen(wxPoint(60, 10));
  ASSERT_TRUE(mouseClick(caption));
  EXPECT_FALSE(frame->isOpen());
  // Collapsed, the frame is just its extra height, with no room for the content.
  EXPECT_EQ(own->GetSize().y, frame->extraHeight());
  EXPECT_FALSE(w->panel()->IsShown());
  ASSERT_TRUE(mouseClick(caption));
  EXPECT_TRUE(frame->isOpen());
  EXPECT_TRUE(w->panel()->IsShownOnScreen());
}

TEST_F(WxWindowsTest, DraggingTheBottomRightCornerSizesAFrameAndItsContent) {
  auto w = floating("ssize", 300, 100);
  wxWindow* frame = frameWindow(*w);
  // Two pixels in from the far corner: (300, 181) in a frame of 302 by 183.
  const wxPoint corner = frame->ClientToScreen(wxPoint(frame->GetSize().x - 2, frame->GetSize().y - 2));
  ASSERT_TRUE(mouseDrag(corner, corner + wxPoint(60, 40)));
  // The frame and its content may reach their new sizes at different moments, so both are awaited.
  // The result is left unchecked because the expectations below say which size is wrong.
  settleUntil([&] { return frame->GetSize() == wxSize(362, 223) && w->panel()->GetSize() == wxSize(360, 190); });
  EXPECT_EQ(frame->GetSize(), wxSize(362, 223));
  EXPECT_EQ(w->panel()->GetSize(), wxSize(360, 190));
  // The stored width is the content's, 300 + 60 = 360, and not the frame's 362.
  EXPECT_EQ(Settings::instance()->findEntry("stream", "ssize")->getAttribute("width"), "360");
}

TEST_F(WxWindowsTest, TheWindowsPanelsBoxesHideAndShowTheirWindow) {
  auto w = floating("slisted", 300, 100, kFloating | kWindowResident);
  // A hidden window makes floating() skip its wait, so the test shows the window and waits for it
  // here.
  w->setVisible(true);
  ASSERT_TRUE(shownWhole(*w));
  WindowsPanel* panel = WindowsPanel::instance();
  panel->addRow(w.get());
  settle();
  // Takes the first row for this window's, which needs a panel that had no rows before.
  const WindowsPanel::Row& row = panel->rows().front();
  auto* box = dynamic_cast<wxCheckBox*>(windowOf(panel->rowsWindow())->FindWindow(row.shown));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->GetValue());
  EXPECT_TRUE(box->IsShownOnScreen());
  EXPECT_EQ(box->GetToolTipText(), "Show this window");
  screenshot("windows-panel");
  ASSERT_TRUE(mouseClick(box->GetScreenRect().GetLeftTop() + wxPoint(box->GetSize().x / 2, box->GetSize().y / 2)));
  // One click must change three things together: the box, the frame on screen and the window's
  // visible setting.
  EXPECT_FALSE(box->GetValue());
  EXPECT_FALSE(frameWindow(*w)->IsShown());
  EXPECT_FALSE(w->isVisibleSetting());
}

}  // namespace
}  // namespace kestrane::test
