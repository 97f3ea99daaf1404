// The program's windows on wx under Xvfb: the main window, the skin's form on it and the layout
// following its size, and closing it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "kestrane/app/Client.h"
#include "kestrane/app/wx/ProgramWindows.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "support/kestrane/app/RecordingProgramLink.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

class ProgramWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-appwx-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    services_.emplace();
    platform::Services::instance().install(
        std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder_ + "/")));
    resetSettingsFolders();
    link = std::make_shared<RecordingProgramLink>();
    windows = std::make_unique<ProgramWindows>(
        link, ShutdownWaitSteps{[this] { return link->connected; }, [](std::int64_t) {}, [] {}});
  }

  void TearDown() override {
    windows.reset();
    settle();
    FloatFrame::resetClientState();
    ContentWindow::resetClientState();
    if (Settings::exists()) Settings::destroyInstance();
    services_.reset();
    resetSettingsFolders();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  static void settle(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  static bool settleUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 200 && !condition(); ++i) settle(1);
    return condition();
  }

  std::shared_ptr<RecordingProgramLink> link;
  std::unique_ptr<ProgramWindows> windows;

 private:
  std::string folder_;
  std::optional<ClientTestServices> services_;
};

TEST_F(ProgramWindowsTest, TheLayoutFollowsTheMainWindowsSize) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsShown());
  main->SetClientSize(1100, 760);
  const WindowId bottom = windows->client().layout().bottomBarWindow();
  wxWindow* bar = WxFrameWindows::windowOf(bottom);
  ASSERT_TRUE(settleUntil([&] { return bar->GetRect().GetBottom() + 1 == main->GetClientSize().y; }))
      << bar->GetRect().GetBottom() << " vs " << main->GetClientSize().y;
  EXPECT_EQ(bar->GetSize().x, main->GetClientSize().x);
  EXPECT_EQ(main->surface()->GetSize(), main->GetClientSize());
  const EdgeRect floatArea = frameWindows().rect(frameWindows().floatArea());
  EXPECT_EQ(floatArea.width(), main->GetClientSize().x);
  EXPECT_EQ(floatArea.bottom, bar->GetPosition().y);
  ASSERT_NE(PanelGroup::right(), nullptr);
  EXPECT_EQ(PanelGroup::right()->visibleHeight(), floatArea.height());
}

TEST_F(ProgramWindowsTest, ClosingTheMainWindowSendsQuitOnceAndEndsIt) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  main->Close();
  main->Close();
  EXPECT_EQ(link->quits, (std::vector<bool>{true}));
  EXPECT_TRUE(windows->client().tornDown());
  EXPECT_TRUE(settleUntil([&] { return windows->mainWindow() == nullptr; }));
}

}  // namespace
}  // namespace kestrane::test
