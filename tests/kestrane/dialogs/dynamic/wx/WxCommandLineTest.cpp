// The command line in real windows, with the quick-button strip beside it in the bottom bar: keys
// typed through the X server reach the game server as commands, Up recalls the line, a function key
// and a keypad key (Num Lock on or off) play their macros and a consumed key types nothing.
// With KESTRANE_SCREENSHOT_DIR set, the bottom bar with the line and its bars is saved there as
// command-line.png.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/RoundTimeBars.h"
#include "kestrane/automation/input/wx/WxCommandLine.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/dialogs/dynamic/wx/WxQuickButton.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/platform/wx/WxClipboard.h"
#include "kestrane/platform/wx/WxFonts.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

void settle() {
  for (int i = 0; i < 30; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxMilliSleep(2);
  }
}

void saveScreenshot(wxWindow* window, const char* name) {
  const char* folder = std::getenv("KESTRANE_SCREENSHOT_DIR");
  if (folder == nullptr) return;
  const wxSize size = window->GetClientSize();
  wxBitmap bitmap(size);
  wxMemoryDC memory(bitmap);
  wxClientDC screen(window);
  memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
  memory.SelectObject(wxNullBitmap);
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  bitmap.SaveFile(wxString(folder) + "/" + name, wxBITMAP_TYPE_PNG);
}

// The server's clock, set by the test, runs on the fake clock.
class ClockLinks : public CommandLineLinks {
 public:
  explicit ClockLinks(platform::FakeClock& clock) : clock_(clock) {}
  std::int64_t serverTime() override { return 500 + (clock_.tickMillis() - start_) / 1000; }
  std::int64_t msToNextServerSecond() override { return 1000 - (clock_.tickMillis() - start_) % 1000; }

 private:
  platform::FakeClock& clock_;
  std::int64_t start_ = clock_.tickMillis();
};

class WxCommandLineTest : public ::testing::Test {
 protected:
  WxCommandLineTest() : links_(std::make_shared<ClockLinks>(*services.clock)), linksInstallation_(links_) {
    auto& s = platform::Services::instance();
    s.install(std::shared_ptr<platform::FontService>(std::make_shared<platform::WxFonts>()));
    s.install(std::shared_ptr<platform::ClipboardService>(std::make_shared<platform::WxClipboard>()));
    ServerInterface::instance().setLineWriter(&lines);
  }
  ~WxCommandLineTest() override {
    Settings::destroyInstance();
    ServerInterface::instance().setLineWriter(nullptr);
  }

  // What reached the server since the last call, as written; the link paces commands, so it has
  // its ticks first.
  Lines sent() {
    for (int tick = 0; tick < 20; ++tick) ServerInterface::instance().pumpTick();
    return lines.take();
  }

  ClientTestServices services;
  RecordingServerLines lines;

 private:
  std::shared_ptr<ClockLinks> links_;
  CommandLineLinksInstallation linksInstallation_;
  ScriptRuntimeInstallation runtime_;
};

TEST_F(WxCommandLineTest, KeysTypedReachTheServerAndTheDefaultKeysWork) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  WxSkinWindowHost windows;
  SkinHost host(nullptr, windows);
  skin::SkinRenderer renderer(host.engine());
  windows.setRenderer(&renderer);
  ASSERT_TRUE(host.form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));

  auto* main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(1024, 400));
  wxTheApp->SetTopWindow(main);
  // A client window fills the frame; the bottom bar sits in it at its template size.
  auto* client = new wxWindow(main, wxID_ANY);
  auto* bar = new wxWindow(client, wxID_ANY, wxPoint(0, 200), wxSize(1024, 96));
  SkinElement* bottomBar = host.form().getElement(skin::SkinRenderer::idOf(bar), "BottomBar");
  ASSERT_TRUE(showAndWait(main));
  settle();
  Settings::instance();
  {
    WxCommandLine commandLine(bottomBar);
    WxQuickButton quick(bar);
    Settings::instance()->apply(kSettingsAll);
    MainInput& input = commandLine.input();
    input.layout(bottomBar, 0, 0);
    wxWindow* line = commandLine.window();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParent(), bar);
    EXPECT_EQ(line->GetPosition(), wxPoint(46, 34));
    EXPECT_TRUE(QuickButton::instance().window() != 0);
    settle();
    EXPECT_EQ(sent(), Lines{"<c>_STATE CHATMODE OFF\n"});

    main->Raise();
    line->SetFocus();
    settle();
    ASSERT_TRUE(line->HasFocus());
    wxUIActionSimulator keys;
    keys.Text("look");
    settle();
    EXPECT_EQ(input.edit().text(), "look");
    keys.Char(WXK_RETURN);
    settle();
    EXPECT_EQ(sent(), Lines{"<c>look\n"});
    EXPECT_EQ(input.edit().text(), "");

    keys.Char(WXK_UP);
    settle();
    EXPECT_EQ(input.edit().text(), "look");
    keys.Char(WXK_DOWN);
    settle();
    EXPECT_EQ(input.edit().text(), "");

    // A function key bound to a macro sends its command; the key types nothing.
    auto k = TeskDomNode::createElement("k");
    k->setAttribute("key", "F5");
    k->setAttribute("action", "\\xsmile\\r");
    Settings::instance()->findEntry("macros", "0")->appendChild(std::move(k));
    input.loadMacros(Settings::instance()->findSection("macros"));
    keys.Char(WXK_F5);
    settle();
    EXPECT_EQ(sent(), Lines{"<c>smile\n"});

    // Keypad Enter submits once; its own character does not follow.
    keys.Text("wave");
    keys.Char(WXK_NUMPAD_ENTER);
    settle();
    EXPECT_EQ(sent(), Lines{"<c>wave\n"});
    EXPECT_EQ(input.edit().text(), "");

    // The keypad's 1 walks south-west by its default macro with Num Lock off and on alike: the
    // same key reports another code in each state. Num Lock is left as it was found.
    std::vector<bool> numLockStates;
    for (int press = 0; press < 2; ++press) {
      if (press == 1) keys.Char(WXK_NUMLOCK);
      settle();
      numLockStates.push_back(wxGetKeyState(WXK_NUMLOCK));
      keys.Char(WXK_NUMPAD_END);
      settle();
      EXPECT_EQ(sent(), Lines{"<c>sw\n"}) << "Num Lock " << numLockStates.back();
      EXPECT_EQ(input.edit().text(), "");
    }
    keys.Char(WXK_NUMLOCK);
    EXPECT_NE(numLockStates[0], numLockStates[1]);

    // The bars and a selected word, for the eye.
    TeskDomNode root;
    ASSERT_EQ(root.parse("<roundTime value='505'/><castTime value='503'/>"), "");
    ServerInterface::instance().findHandler("roundTime")->handle(root.firstChild(), &root);
    ServerInterface::instance().findHandler("castTime")->handle(root.firstChild()->nextSibling(), &root);
    keys.Text("say hello there");
    settle();
    input.edit().moveCaret(4, true);
    input.edit().moveCaret(9, false);
    line->Refresh();
    settle();
    saveScreenshot(bar, "command-line.png");
  }
  EXPECT_EQ(MainInput::existing(), nullptr);
  main->Destroy();
  settle();
  windows.setRenderer(nullptr);
}

}  // namespace
}  // namespace kestrane::test
