// The window primitives on real windows under Xvfb: places on the screen asked for before the
// program shows its main window (it lays its windows out first), or in the moment the toolkit
// takes to show it, agree with those asked for after, and asking does not make wx complain.
#include "kestrane/core/ui/wx/WxWindowPrimitives.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <chrono>
#include <string>

#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

// Keeps what wx logs while it lives.
class CapturedLog : public wxLog {
 public:
  CapturedLog() : old_(wxLog::SetActiveTarget(this)), level_(wxLog::GetLogLevel()) { wxLog::SetLogLevel(wxLOG_Max); }
  ~CapturedLog() override {
    wxLog::SetActiveTarget(old_);
    wxLog::SetLogLevel(level_);
  }
  std::string text;

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message.ToStdString() + "\n"; }

 private:
  wxLog* old_;
  wxLogLevel level_;
};

TEST(WxWindowPrimitivesTest, PlacesBeforeTheMainWindowShowsAgreeWithThoseAfterAndWxHasNothingToSay) {
  if (!wxAvailable()) GTEST_SKIP() << "no display";
  auto* top = new wxFrame(nullptr, wxID_ANY, "primitives", wxPoint(150, 120), wxSize(400, 300));
  auto* area = new wxPanel(top, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  auto* panel = new wxPanel(area, wxID_ANY, wxPoint(30, 40), wxSize(200, 150));
  auto* hidden = new wxPanel(panel, wxID_ANY, wxPoint(5, 6), wxSize(50, 50));
  hidden->Hide();
  WxWindowPrimitives primitives;
  // What a layout asks: a child's place in another window, through the screen.
  const auto inPanel = [&] {
    const EdgeRect r = primitives.screenRect(idOf(hidden));
    const skin::Point at = primitives.screenToClient(idOf(panel), {r.left, r.top});
    const skin::Point back = primitives.screenToClient(idOf(area), primitives.clientToScreen(idOf(hidden), {1, 2}));
    return std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(back.x) + "," +
           std::to_string(back.y);
  };
  std::string before;
  {
    CapturedLog log;
    before = inPanel();
    EXPECT_EQ(log.text, "") << "asked before the window was shown";
  }
  EXPECT_EQ(before, "5,6 36,48");
  ASSERT_TRUE(showAndWait(top));
  {
    CapturedLog log;
    EXPECT_EQ(inPanel(), before);
    EXPECT_EQ(log.text, "");
  }
  top->Destroy();
}

TEST(WxWindowPrimitivesTest, PlacesAskedWhileTheToolkitIsStillShowingTheWindowMakeWxSayNothing) {
  if (!wxAvailable()) GTEST_SKIP() << "no display";
  auto* top = new wxFrame(nullptr, wxID_ANY, "showing", wxPoint(150, 120), wxSize(400, 300));
  auto* area = new wxPanel(top, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  auto* panel = new wxPanel(area, wxID_ANY, wxPoint(30, 40), wxSize(200, 150));
  WxWindowPrimitives primitives;
  {
    CapturedLog log;
    // Shown as far as wx can tell; the window manager has not mapped it yet (no event has run).
    // What the layout and the pointer's effects ask then.
    top->Show();
    const EdgeRect r = primitives.screenRect(idOf(panel));
    primitives.screenToClient(idOf(area), {r.left, r.top});
    programWindowAt(screenOrigin(panel) + wxPoint(10, 10));
    EXPECT_EQ(log.text, "") << "asked while the window was being shown";
  }
  ASSERT_TRUE(showAndWait(top));
  {
    CapturedLog log;
    // On a loaded desktop the window manager may still move the frame a moment after it held
    // still: the toolkit's places follow once its events have come.
    const auto found = [&] {
      return programWindowAt(screenOrigin(panel) + wxPoint(10, 10)) == panel &&
             programWindowAt(screenOrigin(area) + wxPoint(5, 5)) == area;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!found() && std::chrono::steady_clock::now() < end) {
      wxYield();
      wxMilliSleep(10);
    }
    EXPECT_EQ(programWindowAt(screenOrigin(panel) + wxPoint(10, 10)), panel);
    EXPECT_EQ(programWindowAt(screenOrigin(area) + wxPoint(5, 5)), area);
    EXPECT_EQ(log.text, "");
  }
  top->Destroy();
}

}  // namespace
}  // namespace kestrane::test
