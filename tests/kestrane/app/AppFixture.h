/*
 * Puts a real Client on top of fakes and takes it apart again around each test. The constructor
 * works from the bottom up: user folders and program file first, then the skin host, then the
 * dialog windows that need its engine, and the client last. The destructor goes the other way. A
 * test runs the client with start() and reads what it did from the shared fakes; destroying the
 * main window leads back into the client's tearDown().
 */
#pragma once
// The client's start-up, headless: the default skin (found beside the built program) on faked
// window sides, a faked main window, every platform service faked, the user's folders in a fresh
// temporary folder, and a game link that records what it was asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/app/Client.h"
#include "kestrane/app/MainWindowSide.h"
#include "kestrane/app/ProgramHooks.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "support/kestrane/app/RecordingProgramLink.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "support/kestrane/dialogs/dynamic/FakeDialogWindows.h"
#include "support/kestrane/link/windows/FakeFrameWindows.h"
#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::test {

class FakeMainWindow : public MainWindowSide {
 public:
  EdgeRect workArea() const override { return work; }
  MainPlacement placement() const override { return current; }
  void setPlacement(const MainPlacement& placement) override {
    current = placement;
    // Placing the window also shows it, so shown turns true without a call of show().
    shown = true;
    placements.push_back(placement);
  }
  void setMinimumSize(skin::Size size) override { minimum = size; }
  void show() override { shown = true; }
  void hide() override { shown = false; }
  void raise() override { ++raises; }
  void destroy() override {
    ++destroys;
    // Calling an empty std::function throws, so a window without a callback only counts the call.
    if (onDestroy) onDestroy();
  }

  EdgeRect work{0, 0, 1600, 1160};
  MainPlacement current{{0, 0, 1600, 1160}, false};
  std::vector<MainPlacement> placements;
  skin::Size minimum;
  bool shown = false;
  int raises = 0;
  int destroys = 0;
  std::function<void()> onDestroy;
};

class AppFixture : public ::testing::Test {
 protected:
  AppFixture()
      : folder_(makeFolder()),
        windows(std::make_shared<FakeFrameWindows>()),
        link(std::make_shared<RecordingProgramLink>()),
        windowsInstallation_(windows) {
    platform::Services::instance().install(
        std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder_ + "/")));
    resetSettingsFolders();
    services.process->setProgramFile(KESTRANE_PROGRAM);
    skinHost = std::make_unique<SkinHost>(&skinWindows, skinWindows);
    dialogWindows = std::make_shared<FakeDialogWindows>(&skinHost->engine());
    // Held in an optional because the fake it installs needs the engine, which exists only once
    // skinHost has been made.
    dialogWindowsInstallation_.emplace(dialogWindows);
    main.onDestroy = [this] {
      // The pointer is null while Client's constructor runs, and also while its destructor runs,
      // since reset() clears it before deleting. A destroy() from either does not reach
      // tearDown().
      if (client != nullptr) client->tearDown();
    };
    client = std::make_unique<Client>(main, link, steps());
  }

  ~AppFixture() override {
    // The client goes first, while the windows and the skin host it was built on still exist.
    endRun();
    dialogWindowsInstallation_.reset();
    skinHost.reset();
    resetSettingsFolders();
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ec);
  }

  // Ends the client and whatever a run leaves behind.
  void endRun() {
    client.reset();
    services.resetClientState();
  }
  // A second run in the same test: a new client, nothing recorded yet.
  void freshRun() {
    // The old client ends before the records are cleared, so what its ending recorded is wiped
    // too.
    endRun();
    services.boxes->clear();
    services.webPages->opened.clear();
    *link = RecordingProgramLink{};
    main.destroys = 0;
    main.raises = 0;
    main.shown = false;
    main.placements.clear();
    // Back to 0, so that closeAfter is measured from the start of the new run.
    slept = 0;
    client = std::make_unique<Client>(main, link, steps());
  }

  // The shut-down's wait on a clock of its own: sleeping advances it, the link stays connected
  // until the test's server closes.
  ShutdownWaitSteps steps() {
    // With closeAfter at 250 and sleeps of 100, slept goes 100, 200, 300 and the third sleep
    // closes the link. At 0 the first sleep closes it; at -1 no sleep does.
    return {[this] { return link->connected; },
            [this](std::int64_t millis) {
              slept += millis;
              if (closeAfter >= 0 && slept >= closeAfter) link->connected = false;
            },
            [this] { ++pumps; }, nullptr};
  }

  bool start(const std::string& line) { return client->start(line, "1.2.3.4"); }

  std::vector<std::string> boxTitles() const {
    std::vector<std::string> titles;
    for (const auto& shown : services.boxes->shown()) titles.push_back(shown.request.title);
    return titles;
  }

  std::string folder() const { return folder_; }

  ClientTestServices services;

 private:
  static std::string makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-app-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so afterwards pattern is the path of the new
    // folder.
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  std::string folder_;

 protected:
  std::shared_ptr<FakeFrameWindows> windows;
  std::shared_ptr<RecordingProgramLink> link;
  FakeSkinWindows skinWindows;
  std::unique_ptr<SkinHost> skinHost;
  std::shared_ptr<FakeDialogWindows> dialogWindows;
  FakeMainWindow main;
  std::unique_ptr<Client> client;
  std::int64_t slept = 0;
  std::int64_t closeAfter = -1;
  int pumps = 0;

 private:
  FrameWindowsInstallation windowsInstallation_;
  std::optional<DialogWindowsInstallation> dialogWindowsInstallation_;
};

}  // namespace kestrane::test
