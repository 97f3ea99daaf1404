// The record panel in a real window: a tool window over the main window, drawn by the skin,
// gone when recording stops. With KESTRANE_SCREENSHOT_DIR set, the drawn panel is also saved
// there as record-panel.png.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <variant>

#include "kestrane/automation/recording/RecordScript.h"
#include "kestrane/automation/recording/wx/WxRecordPanelWindows.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"
#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

// Runs a fixed number of rounds because handling one event can queue others; the bound also keeps
// a window that goes on producing events from holding the test for ever.
void settle() {
  for (int i = 0; i < 20; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
  }
}

void saveScreenshot(wxWindow* window, const char* name) {
  const char* folder = std::getenv("KESTRANE_SCREENSHOT_DIR");
  if (folder == nullptr) return;
  const wxSize size = window->GetClientSize();
  wxBitmap bitmap(size);
  wxMemoryDC memory(bitmap);
  // Copies the pixels the window shows, so the caller lets pending paint events run first.
  wxClientDC screen(window);
  memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
  // The bitmap has to be released from the memory DC before it is saved.
  memory.SelectObject(wxNullBitmap);
  // wxImage takes ownership of the handler, so it is not deleted here; the check avoids adding a
  // second one.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  bitmap.SaveFile(wxString(folder) + "/" + name, wxBITMAP_TYPE_PNG);
}

class WxRecordPanelTest : public ScriptFixture {};

TEST_F(WxRecordPanelTest, AToolWindowOverTheMainWindowShowsTheState) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  ScriptRecordingInstallation recording;
  WxSkinWindowHost windows;
  SkinHost host(nullptr, windows);
  skin::SkinRenderer renderer(host.engine());
  // windows keeps this pointer, and renderer, declared later, is destroyed first. That is why the
  // test sets it back to null at its end.
  windows.setRenderer(&renderer);
  ASSERT_TRUE(host.form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));
  RecordPanelWindowsInstallation panels(std::make_shared<WxRecordPanelWindows>());

  // Created with new and ended with Destroy(), as wxWidgets deletes top-level windows itself.
  auto* main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(50, 50), wxSize(900, 600));
  // Done before the recording starts, because the panel is expected to have this frame as its
  // parent.
  wxTheApp->SetTopWindow(main);
  ASSERT_TRUE(showAndWait(main));
  settle();

  RecordScript::start(std::make_shared<Script>("walk", "", ""));
  // Moves on from the active state, so the saved picture shows the paused panel.
  RecordScript::updateButtons(ScriptRecording::kPaused);
  ASSERT_NE(RecordScript::open(), nullptr);
  auto* panel = renderer.windowOf(RecordScript::open()->dialog()->window());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetLabel(), "Scripts");
  EXPECT_EQ(panel->GetClientSize(), wxSize(320, 144));
  EXPECT_EQ(panel->GetParent(), main);
  // Lets the panel paint before its pixels are copied.
  settle();
  saveScreenshot(panel, "record-panel.png");

  RecordScript::updateButtons(ScriptRecording::kStopped);
  EXPECT_EQ(RecordScript::open(), nullptr);
  settle();
  EXPECT_EQ(renderer.windowOf(skin::SkinRenderer::idOf(panel)), nullptr);
  // Destroy() on a frame only schedules the deletion; the settle() after it gives the event loop
  // the chance to carry it out while the renderer is still set.
  main->Destroy();
  settle();
  windows.setRenderer(nullptr);
}

}  // namespace
}  // namespace kestrane::test
