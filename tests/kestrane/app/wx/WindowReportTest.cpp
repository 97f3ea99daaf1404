// The window report: one line a window, depth first under its top-level window, with its name,
// label, screen rectangle and whether it is shown (and a field's text), the pixels the decoded
// pictures hold when given, and a last line naming the focused window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <string>
#include <thread>

#include "kestrane/app/wx/WindowReport.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

TEST(WindowReport, NamesLabelsPlacesAndTheFocusOfEveryWindow) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Quay \"Ready\"", wxPoint(40, 30), wxSize(400, 300));
  auto* outer = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200), 0, "Outer");
  auto* inner = new wxWindow(outer, wxID_ANY, wxPoint(10, 20), wxSize(50, 40), 0, "Inner");
  auto* hidden = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(5, 5), 0, "Hidden");
  hidden->Hide();
  new wxTextCtrl(frame, wxID_ANY, "/tmp/a \"b\".xml", wxPoint(0, 250), wxSize(200, 24), 0, wxDefaultValidator, "Field");
  ASSERT_TRUE(showAndWait(frame));
  inner->SetFocus();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((!frame->IsShownOnScreen() || wxWindow::FindFocus() != inner) && std::chrono::steady_clock::now() < end) {
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string report = WindowReport::describe(nullptr);
  const std::string withPictures = WindowReport::describe(nullptr, 120000);
  const wxRect at = inner->GetScreenRect();
  frame->Destroy();
  wxYield();

  EXPECT_EQ(report.rfind("kestrane window report\n", 0), 0u) << report;
  EXPECT_NE(
      report.find("window id=1 parent=0 class=wxFrame type=\"wxFrame\" name=\"frame\" label=\"Quay \\\"Ready\\\"\""),
      std::string::npos)
      << report;
  EXPECT_NE(report.find("\n  window id=2 parent=1 class=wxWindow type=\"wxWindow\" name=\"Outer\""), std::string::npos)
      << report;
  const std::string innerLine =
      "\n    window id=3 parent=2 class=wxWindow type=\"wxWindow\" name=\"Inner\" label=\"\" rect=" +
      std::to_string(at.x) + "," + std::to_string(at.y) + ",50,40 shown=yes focus=yes\n";
  EXPECT_NE(report.find(innerLine), std::string::npos) << report;
  EXPECT_NE(report.find("name=\"Hidden\""), std::string::npos) << report;
  EXPECT_NE(report.find("shown=no\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nfocus window=3 "), std::string::npos) << report;
  // What the decoded pictures hold, where the program tells it.
  EXPECT_EQ(report.find("\npictures "), std::string::npos) << report;
  EXPECT_NE(withPictures.find("\npictures pixels=120000\nfocus window=3 "), std::string::npos) << withPictures;
  // A field tells what it holds.
  EXPECT_NE(report.find("name=\"Field\""), std::string::npos) << report;
  EXPECT_NE(report.find(" text=\"/tmp/a \\\"b\\\".xml\"\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace kestrane::test
