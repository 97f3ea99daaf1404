#pragma once
// The server's dialogs, headless: the default skin on faked window sides (frames and dialogs),
// the settings store with its defaults, every platform service faked, the lines to the server
// captured and the links below recorded. Debug lines are on and kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "support/kestrane/dialogs/dynamic/FakeDialogWindows.h"
#include "support/kestrane/link/server/ServerLineCapture.h"
#include "support/kestrane/link/windows/FakeFrameWindows.h"
#include "support/kestrane/platform/ScriptedDownloads.h"

namespace kestrane {
inline void PrintTo(const EdgeRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace kestrane

namespace kestrane::test {

// The skin's side of the fake windows: a form bound to a window is laid out at the window's size.
class DialogSkinWindows : public FakeSkinWindows {
 public:
  skin::Object* bindForm(skin::Engine& engine, skin::WindowId window, std::string_view formName) override {
    skin::Object* root = engine.bind(window, formName);
    if (root != nullptr && dialogs != nullptr && dialogs->exists(window)) {
      const EdgeRect r = dialogs->rect(window);
      engine.resize(window, {std::max(r.width(), 0), std::max(r.height(), 0)});
    }
    return root;
  }
  // What happens while a menu is up (its nested event loop), then the scripted answer.
  int showPopupMenu(skin::WindowId window, const skin::Menu& menu, skin::Point screen) override {
    shownMenus.push_back(menu);
    if (onMenu) std::exchange(onMenu, nullptr)();
    return FakeSkinWindows::showPopupMenu(window, menu, screen);
  }
  FakeDialogWindows* dialogs = nullptr;
  std::function<void()> onMenu;
  std::vector<skin::Menu> shownMenus;
};

// What the dialogs asked of the parts below them.
class RecordingDialogLinks : public DialogLinks {
 public:
  void echoCommand(const std::string& text) override { echoes.push_back(text); }
  std::int64_t serverTime() override { return now; }
  void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen) override {
    menus.push_back(exist + " " + noun + " @" + std::to_string(screen.x) + "," + std::to_string(screen.y));
  }
  std::string portalUrl(const std::string& path) override { return "https://portal.test" + path; }
  void openPortalPage(const std::string& path) override { pages.push_back(portalUrl(path)); }
  void showQuickBar(DynamicDialog& dialog) override {
    shownBars.push_back(dialog.getId());
    DialogLinks::showQuickBar(dialog);
  }
  void quickBarClosed(DynamicDialog& dialog) override { closedBars.push_back(dialog.getId()); }
  void focusCommandInput() override { ++focusRequests; }
  void setInputFocusBlocked(bool blocked) override { focusBlocked.push_back(blocked); }

  std::int64_t now = -1;
  std::vector<std::string> echoes, menus, pages, shownBars, closedBars;
  int focusRequests = 0;
  std::vector<bool> focusBlocked;
};

class RecordingDialogHooks : public ClientHooks {
 public:
  void globalLayout() override { ++layouts; }
  skin::WindowId barWindow() override { return bar; }
  int layouts = 0;
  skin::WindowId bar = 0;
};

class DialogFixture : public ::testing::Test {
 protected:
  // Makes the dialogs' window side over the skin's engine (a fixture may record more than the fake).
  using MakeDialogWindows = std::function<std::shared_ptr<FakeDialogWindows>(skin::Engine*)>;

  explicit DialogFixture(const MakeDialogWindows& makeWindows = {})
      : frames(std::make_shared<FakeFrameWindows>()),
        links(std::make_shared<RecordingDialogLinks>()),
        hooks(std::make_shared<RecordingDialogHooks>()),
        downloads(std::make_shared<platform::ScriptedDownloads>()),
        framesInstallation_(frames),
        linksInstallation_(links),
        hooksInstallation_(hooks) {
    clientFlags().debugOutput = true;
    platform::Services::instance().install(std::shared_ptr<platform::DownloadService>(downloads));
    Settings::instance();
    skinHost = std::make_unique<SkinHost>(&skinWindows, skinWindows);
    EXPECT_TRUE(skinHost->form().loadSkin(std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn"))
        << skinHost->form().lastLoadError();
    skinHost->form().findClientArea(FakeFrameWindows::kMain);
    windows = makeWindows ? makeWindows(&skinHost->engine()) : std::make_shared<FakeDialogWindows>(&skinHost->engine());
    skinWindows.dialogs = windows.get();
    windowsInstallation_ = std::make_unique<DialogWindowsInstallation>(windows);
    FloatFrame::setAreaSize(1000, 600);
    DynamicDialogManager::instance();
  }

  ~DialogFixture() override {
    // The dialogs and the windows' state go while the skin host and the window side still stand.
    services.resetClientState();
    windowsInstallation_.reset();
    skinHost.reset();
  }

  // No box may come up that a test did not look at (and clear): the default skin has every object.
  void TearDown() override {
    for (const auto& box : services.boxes->shown()) ADD_FAILURE() << "box: " << box.request.text;
  }

  DynamicDialogManager& manager() { return DynamicDialogManager::instance(); }

  // One server line: each element goes to the handler of its tag, as the link dispatches it.
  void serverLine(const std::string& markup) {
    auto root = TeskDomNode::createElement("input");
    ASSERT_EQ(root->parse(markup), "") << markup;
    for (TeskDomNode* child = root->firstChild(); child != nullptr;) {
      TeskDomNode* next = child->nextSibling();
      ServerCommandHandler* handler = child->isElement() ? ServerCommandRegistry::find(child->getName()) : nullptr;
      if (handler != nullptr) {
        EXPECT_EQ(handler->handle(child, root.get()), nullptr);
      }
      child = next;
    }
  }
  // Opens a floating dialog of that id with the controls' markup.
  DynamicDialog* open(const std::string& id, const std::string& controls, const std::string& attributes = "") {
    serverLine("<openDialog id='" + id + "' title='T' width='300' height='200'" + attributes + "><d>" + controls +
               "</d></openDialog>");
    return manager().findDialog(id);
  }
  DynamicControl* control(const std::string& dialog, const std::string& id) {
    DynamicDialog* d = manager().findDialog(dialog);
    return d != nullptr ? d->findControl(id) : nullptr;
  }

  // The lines sent since the last call, without their line ends; forgets them.
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (std::string line : lines.take()) {
      if (!line.empty() && line.back() == '\n') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
  // The debug lines written since the last call; forgets them.
  std::vector<std::string> debugLines() {
    std::vector<std::string> out;
    std::string text = services.debug->text();
    services.debug->clear();
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
  bool debugSaid(const std::string& line) {
    const std::vector<std::string> said = debugLines();
    return std::find(said.begin(), said.end(), line) != said.end();
  }

  // A skin click on the control's object (or one of its parts).
  void click(DynamicControl* c, const char* part = nullptr) {
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->skinElement, nullptr);
    skin::Object* object = c->skinElement->object();
    ASSERT_NE(object, nullptr);
    if (part != nullptr) object = object->findDescendant(part);
    ASSERT_NE(object, nullptr) << part;
    skinHost->engine().click(*object);
  }

  EdgeRect rectOf(const DynamicControl* c) { return windows->rect(c->outerWindow()); }

  ClientTestServices services;
  ServerLineCapture lines;
  std::shared_ptr<FakeFrameWindows> frames;
  std::shared_ptr<RecordingDialogLinks> links;
  std::shared_ptr<RecordingDialogHooks> hooks;
  std::shared_ptr<platform::ScriptedDownloads> downloads;
  DialogSkinWindows skinWindows;
  std::unique_ptr<SkinHost> skinHost;
  std::shared_ptr<FakeDialogWindows> windows;

 private:
  FrameWindowsInstallation framesInstallation_;
  DialogLinksInstallation linksInstallation_;
  ClientHooksInstallation hooksInstallation_;
  std::unique_ptr<DialogWindowsInstallation> windowsInstallation_;
};

}  // namespace kestrane::test
