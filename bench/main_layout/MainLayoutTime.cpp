// The main window's layout after a resize, with the program's real windows (the story, a room
// window, twenty stream windows in the panels and over the float area): how long one layout pass
// takes, and how long from a new size of the main window until the toolkit has the bottom bar at
// the new bottom edge on screen. Target: the layout is on screen in the frame after the resize
// (within 16.7 ms of the size reaching the program). Report only: run it with
// scripts/on-desktop.sh build/bench/main_layout/bench_main_layout.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/app/Client.h"
#include "kestrane/app/wx/ProgramWindows.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "support/kestrane/app/RecordingProgramLink.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void settle(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(MainLayoutTime, AfterAResize) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under scripts/on-desktop.sh)";
  std::string folder = (std::filesystem::temp_directory_path() / "kestrane-layout-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  std::optional<ClientTestServices> services;
  services.emplace();
  services->process->setProgramFile(KESTRANE_PROGRAM);
  platform::Services::instance().install(
      std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder + "/")));
  resetSettingsFolders();
  auto link = std::make_shared<RecordingProgramLink>();
  auto windows = std::make_unique<ProgramWindows>(
      link, ShutdownWaitSteps{[] { return false; }, [](std::int64_t) {}, [] {}, nullptr});
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_TRUE(showAndWait(main));
  std::string lines = "<mode id='GAME'/>\n<streamWindow id='room' title='Room' location='center'/>\n";
  for (int i = 0; i < 20; ++i) {
    const std::string id = "w" + std::to_string(i);
    const char* where = i % 3 == 0 ? "left" : i % 3 == 1 ? "right" : "center";
    lines += "<streamWindow id='" + id + "' title='Window " + std::to_string(i) + "' location='" + where + "'/>\n";
    lines += "<pushStream id='" + id + "'/>A line of " + id + ".\n<popStream/>\n";
  }
  ServerInterface::instance().setMarkupMode(true);
  ServerInterface::instance().dataReceived(lines.data(), lines.size());
  settle(20);

  // One layout pass, as the size event runs it.
  std::vector<double> passes;
  for (int i = 0; i < 200; ++i) {
    const Clock::time_point start = Clock::now();
    windows->client().layout().run();
    passes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }

  // From a new size until the bottom bar is at the new bottom edge on screen.
  wxWindow* bar = windowOf(windows->client().layout().bottomBarWindow());
  std::vector<double> onScreen;
  for (int i = 0; i < 20; ++i) {
    const wxSize asked = i % 2 == 0 ? wxSize(1100, 760) : wxSize(1300, 860);
    const Clock::time_point start = Clock::now();
    main->SetClientSize(asked);
    std::optional<double> took;
    for (int round = 0; round < 2000 && !took; ++round) {
      wxYield();
      const wxSize now = main->GetClientSize();
      if (now != asked && std::abs(now.y - asked.y) > 40) continue;
      const wxRect shown = allocatedRect(bar);
      if (shown.GetBottom() + 1 == now.y && shown.width == now.x)
        took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      else
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (took) onScreen.push_back(*took);
    settle(4);
  }
  std::printf("main layout with %zu floating frames (target: on screen in the frame after a resize, 16.7 ms)\n",
              FloatFrame::frames().size());
  std::printf("  one layout pass           median %6.2f ms  max %6.2f ms  (%zu passes)\n", median(passes),
              *std::max_element(passes.begin(), passes.end()), passes.size());
  if (!onScreen.empty())
    std::printf(
        "  resize to layout on screen median %6.2f ms  max %6.2f ms  (%zu of 20 resizes; includes the window "
        "manager's round trip)\n",
        median(onScreen), *std::max_element(onScreen.begin(), onScreen.end()), onScreen.size());

  windows.reset();
  settle();
  services.reset();
  resetSettingsFolders();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace kestrane::test
