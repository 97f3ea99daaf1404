/*
 * Runs content windows, their frames, the side groups and the windows panel without a display, and
 * keeps what they do for tests to check. The constructor installs the fakes and hook recorders
 * first, then loads the skin and sizes the float area; the destructor undoes this in a fixed
 * order. A test acts through the panel, a frame or the faked window side, then reads the results
 * from the fakes, from the stored settings, or from the fields that TestWindow and
 * RecordingWindowsHooks fill. The side groups stay null until a test calls makeGroups().
 */
#pragma once
// Content windows and their frames, headless: the default skin on a faked window side, the
// settings store with its defaults, every platform service faked, the lines to the server
// captured. The float area is 1000 by 600 pixels at (0, 40) on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "support/kestrane/link/server/ServerLineCapture.h"
#include "support/kestrane/link/windows/FakeFrameWindows.h"

namespace kestrane::test {

// A content window that remembers what its frames asked of it.
class TestWindow : public ContentWindow {
 public:
  // The name comes before the section here, the other way round from the base constructor. Both
  // are strings, so a swapped pair would still compile.
  TestWindow(std::uint32_t flags, std::string name, int width = 200, int height = 100, std::string section = "stream",
             std::string title = "Test")
      : ContentWindow(flags, std::move(section), std::move(name), std::move(title), "", width, height, "") {}

  using ContentWindow::setFlags;

  void resize(int width, int height) override { resizes.push_back({width, height}); }
  void create(WindowId parent, int x, int y) override { parents.push_back({parent, x, y}); }
  bool canHide() const override { return hideable; }
  bool canLog() const override { return loggable; }
  void setLogging(bool on) override { logging = on; }
  bool isLogging() const override { return logging; }
  void onShow(bool shown) override { shows.push_back(shown); }
  void onActivated() override { ++activations; }
  // The menu is kept after item 900 is added, so lastMenu shows the frame's entries and the
  // window's own together. The item's text tells which value of frameAddedItems came in.
  void addMenuItems(skin::Menu& menu, bool frameAddedItems) override {
    menu.add(900, frameAddedItems ? "Own (framed)" : "Own");
    lastMenu = menu;
  }
  void onMenuCommand(int itemId) override { commands.push_back(itemId); }

  struct Parent {
    WindowId window;
    int x, y;
  };
  std::vector<std::pair<int, int>> resizes;
  std::vector<Parent> parents;
  std::vector<bool> shows;
  std::vector<int> commands;
  skin::Menu lastMenu;
  int activations = 0;
  // Answers canHide() at the moment it is asked, so a test sets it before the window is added to
  // the panel.
  bool hideable = true;
  bool loggable = false;
  bool logging = false;
};

// What the layers above the windows were asked (one stand-in for each of their seams).
class RecordingWindowsHooks : public WindowsHooks, public CommandInputHooks, public WindowLogHooks, public ClientHooks {
 public:
  ContentWindow* activeTextWindow() override { return textWindow; }
  void scrollStoryToEnd() override { ++storyScrolls; }
  void focusCommandInput() override { ++focusRequests; }
  void setInputFocusBlocked(bool blocked) override { focusBlocked.push_back(blocked); }
  bool windowLogsWritten() override { return true; }
  // A failed start leaves an open log open: with logIsOpen true and logStarts false this returns
  // false while logOpen() still says true.
  bool startLog() override {
    logIsOpen = logIsOpen || logStarts;
    return logStarts;
  }
  bool logOpen() override { return logIsOpen; }
  void applyInitialPlacement() override { ++placements; }

  ContentWindow* textWindow = nullptr;
  int storyScrolls = 0;
  int focusRequests = 0;
  std::vector<bool> focusBlocked;
  bool logStarts = true;
  // The log counts as open from the start; a test about a closed log clears this before it adds
  // its windows.
  bool logIsOpen = true;
  int placements = 0;
};

// Member order matters: the installations take `windows` and `hooks` in the initializer list, so
// they are declared after them, and they are destroyed before them. One hooks object serves four
// seams, which puts all its records in one place.
class WindowsFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kFloating = kWindowSave | kWindowDockable | kWindowResizable | kWindowDetachable;

  WindowsFixture()
      : windows(std::make_shared<FakeFrameWindows>()),
        hooks(std::make_shared<RecordingWindowsHooks>()),
        windowsInstallation_(windows),
        hooksInstallation_(hooks),
        inputInstallation_(hooks),
        logInstallation_(hooks),
        placementInstallation_(hooks) {
    Settings::instance();
    skinHost = std::make_unique<SkinHost>(&skinWindows, skinWindows);
    // A fatal assertion cannot be used in a constructor, so a skin that fails to load is reported
    // here and the test body still runs.
    EXPECT_TRUE(skinHost->form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"))
        << skinHost->form().lastLoadError();
    skinHost->form().findClientArea(FakeFrameWindows::kMain);
    FloatFrame::setAreaSize(1000, 600);
  }

  // Left to the members' own destruction, the skin host would go before the services, which are
  // declared first and so destroyed last. The explicit resets put the client state's end between
  // the groups and the skin host.
  ~WindowsFixture() override {
    right.reset();
    left.reset();
    // The windows' state goes while the skin host its frames use still stands.
    services.resetClientState();
    skinHost.reset();
  }

  // The two side groups, laid out at the float area's edges.
  void makeGroups() {
    // The numbers repeat the float area's: top 40, height 600, and a right edge of 1000 from which
    // the right group's width is taken.
    left = std::make_unique<PanelGroup>("Left", 0);
    right = std::make_unique<PanelGroup>("Right", 1);
    left->layout(0, 40, 600);
    right->layout(1000 - right->width(), 40, 600);
  }

  TeskDomNode* entry(const std::string& section, const std::string& id) {
    return Settings::instance()->findEntry(section, id);
  }
  // A missing entry gives "<no entry>", so a test can tell it from an attribute that is empty.
  std::string attribute(const std::string& section, const std::string& id, const std::string& name) {
    TeskDomNode* e = entry(section, id);
    return e != nullptr ? e->getAttribute(name) : "<no entry>";
  }
  // The change records waiting for the server, and forgets them.
  std::string takeRecords() {
    std::string text = Settings::instance()->changes().text();
    Settings::instance()->changes().clear();
    return text;
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : services.boxes->shown()) texts.push_back(shown.request.text);
    return texts;
  }
  // The markup is parsed under a temporary root, and its first node is detached so that the caller
  // owns it after the root is gone. Nodes after the first are not returned.
  static std::unique_ptr<TeskDomNode> definition(const std::string& markup) {
    auto root = TeskDomNode::createElement("root");
    EXPECT_EQ(root->parse(markup), "");
    return TeskDomNode::detach(root->firstChild());
  }

  ClientTestServices services;
  ServerLineCapture lines;
  std::shared_ptr<FakeFrameWindows> windows;
  std::shared_ptr<RecordingWindowsHooks> hooks;
  FakeSkinWindows skinWindows;
  std::unique_ptr<SkinHost> skinHost;
  std::unique_ptr<PanelGroup> left;
  std::unique_ptr<PanelGroup> right;

 private:
  FrameWindowsInstallation windowsInstallation_;
  WindowsHooksInstallation hooksInstallation_;
  CommandInputHooksInstallation inputInstallation_;
  WindowLogHooksInstallation logInstallation_;
  ClientHooksInstallation placementInstallation_;
};

}  // namespace kestrane::test
