#pragma once
// Frames and panels on real wx windows under Xvfb: a main window skinned with the default skin,
// its float area and the two side groups, laid out as the program will.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "kestrane/skin/wx/SkinRenderer.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/wx/SeenPointer.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {

// A content window whose content is a coloured wx panel with its name on it.
class ColorWindow : public ContentWindow {
 public:
  ColorWindow(std::uint32_t flags, std::string name, std::string title, int width, int height, wxColour color)
      : ContentWindow(flags, "stream", std::move(name), std::move(title), "", width, height, ""), color_(color) {}
  ~ColorWindow() override {
    if (panel_ != nullptr) panel_->Destroy();
  }

  void create(WindowId parent, int x, int y) override {
    wxWindow* host = windowOf(parent);
    if (panel_ == nullptr) {
      panel_ = new wxPanel(host, wxID_ANY, wxPoint(x, y), wxSize(width(), height()));
      panel_->SetBackgroundColour(color_);
      panel_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == panel_) panel_ = nullptr;
      });
    } else {
      panel_->Reparent(host);
      panel_->Move(x, y);
    }
  }
  void resize(int width, int height) override {
    if (panel_ != nullptr) panel_->SetSize(width, height);
  }
  bool canHide() const override { return true; }

  wxPanel* panel() const { return panel_; }

 private:
  wxColour color_;
  wxPanel* panel_ = nullptr;
};

class WxWindowsFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kFloating = kWindowSave | kWindowDockable | kWindowResizable | kWindowDetachable;

  void SetUp() override {
    ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
    services_.emplace();
    Settings::instance();
    host_ = std::make_unique<SkinHost>(nullptr, skinWindows_);
    renderer_ = std::make_unique<skin::SkinRenderer>(host_->engine());
    skinWindows_.setRenderer(renderer_.get());
    ASSERT_TRUE(host_->form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"));

    top = new wxFrame(nullptr, wxID_ANY, "windows", wxPoint(0, 0), wxSize(1024, 700));
    main = new wxPanel(top, wxID_ANY);
    host_->form().findClientArea(skin::SkinRenderer::idOf(main));
    side = std::make_shared<WxFrameWindows>(main);
    installation_ = std::make_unique<FrameWindowsInstallation>(side);
    // Shown where the window manager puts it before anything is asked of it.
    ASSERT_TRUE(showAndWait(top));
    // The frame sizes its one child on its own size event, which may come some rounds later.
    ASSERT_TRUE(settleUntil([&] {
      return main->GetClientSize() == top->GetClientSize() && main->GetClientSize().x > 200;
    })) << "the main panel never got the window's size";
    const wxSize size = main->GetClientSize();
    FloatFrame::placeArea({0, 40, size.x, size.y - 40});
    left = std::make_unique<PanelGroup>("Left", 0);
    right = std::make_unique<PanelGroup>("Right", 1);
    left->layout(0, 40, size.y - 40);
    right->layout(size.x - right->width(), 40, size.y - 40);
    settle();
  }

  void TearDown() override {
    right.reset();
    left.reset();
    // The windows' state goes while the skin host and the windows its frames use still stand.
    services_->resetClientState();
    installation_.reset();
    if (top != nullptr) top->Destroy();
    settle();
    side.reset();
    skinWindows_.setRenderer(nullptr);
    renderer_.reset();
    host_.reset();
    services_.reset();
  }

  // Lets the event loop run until nothing is pending, and a little longer for the X server.
  static void settle(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Runs the event loop until the condition holds, for 20 s of real time at most: a desktop shared
  // with other test programs, under the sanitizers, can take seconds to map and size a window.
  static bool settleUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < end) settle(1);
    return condition();
  }

  // The user drags with the left button from one screen point to another, in steps. Each step
  // waits until the program has seen it (the press, each move, the release): on a loaded desktop
  // the X server has the pointer where it was sent long before the program reads the event, and a
  // release sent before the program saw the last move ends the gesture where it last saw the
  // pointer.
  static ::testing::AssertionResult mouseDrag(wxPoint from, wxPoint to, int steps = 8) {
    return pointerGesture("the drag from " + pointText(from) + " to " + pointText(to), from, to, steps);
  }
  // A click of the left button, waited for in the same way.
  static ::testing::AssertionResult mouseClick(wxPoint at) {
    return pointerGesture("the click at " + pointText(at), at, at, 0);
  }

  // Saves what the main window shows to a PNG when KESTRANE_SCREENSHOTS names a folder.
  void screenshot(const std::string& name) {
    const char* folder = std::getenv("KESTRANE_SCREENSHOTS");
    if (folder == nullptr) return;
    settle();
    const wxSize size = top->GetClientSize();
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    wxClientDC window(top);
    memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
    memory.SelectObject(wxNullBitmap);
    bitmap.SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
  }

  // The test's clock: its timers fire as it is advanced.
  platform::FakeClock& clock() { return *services_->clock; }

  std::shared_ptr<WxFrameWindows> side;
  wxFrame* top = nullptr;
  wxPanel* main = nullptr;
  std::unique_ptr<PanelGroup> left;
  std::unique_ptr<PanelGroup> right;

 private:
  static std::string pointText(wxPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
  static ::testing::AssertionResult pointerGesture(const std::string& gesture, wxPoint from, wxPoint to, int steps) {
    SeenPointer seen;
    wxUIActionSimulator mouse;
    const auto failure = [&](const std::string& what) {
      const std::optional<wxPoint> at = seen.at();
      return ::testing::AssertionFailure()
             << "the program did not see " << what << " of " << gesture << " (it last saw the pointer at "
             << (at ? pointText(*at) : std::string("no point")) << "; under it now lies " << SeenPointer::underPointer()
             << ")";
    };
    // A pointer that is there already makes no move to see: the press says where it is.
    const bool there = wxGetMousePosition() == from;
    mouse.MouseMove(from);
    if (!there && !settleUntil([&] { return seen.at() == from; })) return failure("the move to its start");
    mouse.MouseDown();
    // A gesture that fails lets go of the button: held, it would keep the next test's press from
    // being one.
    const auto failureHeld = [&](const std::string& what) {
      ::testing::AssertionResult result = failure(what);
      mouse.MouseUp();
      settle();
      return result;
    };
    if (!settleUntil([&] { return seen.presses() > 0; }) || seen.at() != from) return failureHeld("the press");
    wxPoint last = from;
    for (int step = 1; step <= steps; ++step) {
      const wxPoint at = from + (to - from) * step / steps;
      if (at == last) continue;
      last = at;
      mouse.MouseMove(at);
      if (!settleUntil([&] { return seen.at() == at; })) return failureHeld("the move to " + pointText(at));
    }
    mouse.MouseUp();
    if (!settleUntil([&] { return seen.releases() > 0; }) || seen.at() != to) return failure("the release");
    settle();
    return ::testing::AssertionSuccess();
  }

  std::optional<ClientTestServices> services_;
  WxSkinWindowHost skinWindows_;
  std::unique_ptr<SkinHost> host_;
  std::unique_ptr<skin::SkinRenderer> renderer_;
  std::unique_ptr<FrameWindowsInstallation> installation_;
};

}  // namespace kestrane::test
