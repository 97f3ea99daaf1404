// The server menu on real wx windows under Xvfb: the reply pops up as the skin's pop-up menu on
// the main form, at the point of the click, and the item the player picks runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

// Builds the skin host, its renderer and a real frame, in the order in which they need each other,
// and records the lines meant for the server.
class WxServerMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here skips the test body but not TearDown, which must therefore cope with a frame
    // that was never made.
    ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
    host_ = std::make_unique<SkinHost>(nullptr, skinWindows_);
    renderer_ = std::make_unique<skin::SkinRenderer>(host_->engine());
    skinWindows_.setRenderer(renderer_.get());
    ASSERT_TRUE(host_->form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));
    top = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(0, 0), wxSize(800, 500));
    main = new wxPanel(top, wxID_ANY);
    host_->form().findClientArea(skin::SkinRenderer::idOf(main));
    ASSERT_TRUE(showAndWait(top));
    settle();
    // The interface is a singleton and gets a plain pointer to a member of this fixture, so
    // TearDown takes it back before the member goes.
    ServerInterface::instance().setLineWriter(&lines);
  }

  void TearDown() override {
    ServerInterface::instance().setLineWriter(nullptr);
    // The menu and the database outlive the fixture as well, and would carry their state into the
    // next test.
    ServerMenu::instance().reset();
    CommandDatabase::destroyInstance();
    // wx puts off deleting a top-level window until events are processed. The settle() after it
    // lets the frame go while the renderer still exists.
    if (top != nullptr) top->Destroy();
    settle();
    // The window host holds a plain pointer to the renderer, so it is cleared first. The renderer
    // was built on the host's engine and must go before the host.
    skinWindows_.setRenderer(nullptr);
    renderer_.reset();
    host_.reset();
  }

  // Handles events for at least 50 ms by default, with pauses in which the display can deliver new
  // ones.
  static void settle(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void serverSends(const std::string& line) {
    // parse() returns an error text, empty on success, and hangs the tags under the root. Each of
    // them needs a registered handler.
    auto root = TeskDomNode::createElement("input");
    ASSERT_EQ(root->parse(line), "");
    for (TeskDomNode* child = root->firstChild(); child != nullptr;) {
      TeskDomNode* next = child->nextSibling();  // a handler may take the element
      ServerCommandRegistry::find(child->getName())->handle(child, root.get());
      child = next;
    }
  }

  // Saves the whole screen to a PNG when KESTRANE_SCREENSHOTS names a folder.
  static void screenshot(const std::string& name) {
    const char* folder = std::getenv("KESTRANE_SCREENSHOTS");
    if (folder == nullptr) return;
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    // wx wants a bitmap released from its memory DC before it is used elsewhere, here for saving.
    memory.SelectObject(wxNullBitmap);
    bitmap.SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
  }

  ClientTestServices services;
  RecordingServerLines lines;
  wxFrame* top = nullptr;
  wxPanel* main = nullptr;

 private:
  WxSkinWindowHost skinWindows_;
  std::unique_ptr<SkinHost> host_;
  std::unique_ptr<skin::SkinRenderer> renderer_;
};

TEST_F(WxServerMenuTest, TheReplyPopsUpAtTheClickAndThePickedItemRuns) {
  serverSends(
      "<cmdlist><c coord='look' menu='look at @' command='look #' menu_cat='1look'/>"
      "<c coord='put' menu='put @ in %' command='put # in %' menu_cat='2hands_bag'/></cmdlist>");
  // The request takes its point in screen coordinates, the same ones the simulated mouse uses
  // below.
  const wxPoint click = main->ClientToScreen(wxPoint(200, 150));
  ServerMenu::instance().request("42", "red gem", {click.x, click.y}, nullptr);
  serverSends(std::string("<menu id='") + ServerMenu::instance().sequence() +
              "' cat_list='1look 2hands'><mi coord='look' noun='gem'/><mi cmd='wave' text='Wave' menu_cat='1look'/>"
              "<mi coord='put' noun='sack'/></menu>");
  // Drops the menu request, so that only the picked command is left to compare.
  lines.take();

  // While the menu is up (its own loop runs), the player clicks its first item.
  wxTimer pick;
  bool shown = false;
  // showPending() does not return until the menu closes, so the click has to come from a timer
  // started beforehand. The 300 ms give the menu time to appear.
  pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    pick.Stop();
    shown = true;
    screenshot("server-menu");
    wxUIActionSimulator mouse;
    // The menu opens at the click point, so this small offset falls on its first item, "look",
    // whose category leads the list.
    mouse.MouseMove(click + wxPoint(40, 14));
    mouse.MouseClick();
  });
  pick.StartOnce(300);
  // Should the click miss, a click beside the menu closes it: the test fails instead of hanging.
  wxTimer rescue;
  rescue.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(main->ClientToScreen(wxPoint(600, 400)));
    mouse.MouseClick();
  });
  // Repeats every 3 seconds until stopped, long after the pick has had its turn.
  rescue.Start(3000);
  ServerMenu::instance().showPending();
  // Both timers stop before events are handled again, so no late click lands on the frame.
  pick.Stop();
  rescue.Stop();
  settle();
  // Five ticks are more than the one command needs, so an unexpected second command would show up
  // in the comparison too.
  for (int tick = 0; tick < 5; ++tick) ServerInterface::instance().pump();  // commands go one per tick
  EXPECT_TRUE(shown);
  EXPECT_EQ(lines.take(), std::vector<std::string>{"<c>look #42\n"});
}

}  // namespace
}  // namespace kestrane::test
