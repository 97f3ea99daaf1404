// The window log in the real program under the window manager: the player ticks the story's log
// box in the "Windows" panel, names the file in the save dialog by typing, and the story's text
// reaches it; a server's copy of the settings that turns the log on and names a file of its own
// writes nothing; while the save dialog is up, the panel behind it shows no tooltips.
#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class WindowLog : public EndToEnd {
 protected:
  std::string logsFolder() const { return folder() + "/data/kestrane/logs"; }

  // The story's log box: the check box on the row of the "Windows" panel whose label reads
  // "Story", the middle of the row's three boxes (shown, logged, floating); null when not there.
  static const ReportedWindow* storyLogBox(const ReportedWindows& r) {
    const ReportedWindow* label = nullptr;
    for (const ReportedWindow& w : r.entries())
      if (!w.object && w.shown && w.label == "Story" && w.className.find("CheckBox") == std::string::npos) label = &w;
    if (label == nullptr) return nullptr;
    std::vector<const ReportedWindow*> boxes;
    for (const ReportedWindow& w : r.entries()) {
      if (w.object || !w.shown || w.className.find("CheckBox") == std::string::npos) continue;
      const int middle = centreY(w.rect);
      if (middle >= label->rect.y && middle < label->rect.bottom()) boxes.push_back(&w);
    }
    if (boxes.size() != 3) return nullptr;
    std::sort(boxes.begin(), boxes.end(), [](const auto* a, const auto* b) { return a->rect.x < b->rect.x; });
    return boxes[1];
  }
};

TEST_F(WindowLog, TheStorysLogBoxLogsToTheFileNamedInTheSaveDialog) {
  const int port = startServer("windowlog.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Log Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  // The box is clicked once it has kept its place for a few reports (the panel settles after the
  // splash goes), and again when no dialog came: a click while the panel still moved missed it.
  std::optional<unsigned long> dialog;
  for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
    const auto r = steadyReport([](const ReportedWindows& now) { return splashGone(now) ? storyLogBox(now) : nullptr; },
                                kPatience);
    ASSERT_TRUE(r.has_value()) << clientErrors();
    const ReportedWindow* box = storyLogBox(*r);
    ASSERT_NE(box, nullptr) << r->text();
    click(centreX(box->rect), centreY(box->rect));
    // A save dialog with a field for the name, in the logs folder (made for it).
    dialog = x.waitForWindow("Log File", 15s);
  }
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  EXPECT_TRUE(std::filesystem::is_directory(logsFolder()));
  std::this_thread::sleep_for(1000ms);
  screenshot("window-log-save-dialog");
  // The name field holds the suggested name, selected: typing replaces it.
  press("ctrl+a");
  type("voyage.txt");
  press("Return");
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (x.findWindow("Log File") && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  ASSERT_FALSE(x.findWindow("Log File").has_value()) << clientErrors();
  // The client opens the file once the dialog has returned, which on a busy machine comes later.
  const std::string file = logsFolder() + "/voyage.txt";
  const auto opened = std::chrono::steady_clock::now() + kPatience;
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < opened)
    std::this_thread::sleep_for(100ms);
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(logsFolder()))
    found += " " + entry.path().filename().string();
  ASSERT_TRUE(std::filesystem::exists(file)) << "the logs folder holds:" << found << "\n" << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("look");
  press("Return");
  const auto main = x.waitForWindow("Log Written", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  EXPECT_NE(fileText(file).find("The lamp swings as the ship rolls.\r\n"), std::string::npos) << fileText(file);

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(WindowLog, ThePanelBehindTheSaveDialogShowsNoTooltips) {
  const int port = startServer("windowlog.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Log Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  const auto r =
      reportWhen([](const ReportedWindows& now) { return splashGone(now) && storyLogBox(now) != nullptr; }, kPatience);
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* box = storyLogBox(*r);
  ASSERT_NE(box, nullptr) << r->text();
  // Rests on the log box (a nudge, so that the toolkit sees the pointer arrive there); whether a
  // tooltip shows within the time.
  const auto restOnBox = [&](std::chrono::milliseconds patience) {
    player.moveTo(centreX(box->rect) - 1, centreY(box->rect));
    player.moveTo(centreX(box->rect), centreY(box->rect));
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!x.toolTipShown() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
    return x.toolTipShown();
  };
  ASSERT_TRUE(restOnBox(kSettle)) << "the log box shows no tooltip";

  click(centreX(box->rect), centreY(box->rect));
  const auto dialog = x.waitForWindow("Log File", kPatience);
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  // The dialog moved off the panel, so that the pointer can rest on the panel behind it.
  const ScreenBox screen = x.screen();
  x.requestMoveResize(*dialog, {screen.width / 2, 40, screen.width / 2 - 40, screen.height - 120});
  std::this_thread::sleep_for(1000ms);
  ASSERT_FALSE(x.box(*dialog).contains({centreX(box->rect), centreY(box->rect), 1, 1})) << toString(x.box(*dialog));
  EXPECT_FALSE(restOnBox(2000ms)) << "a tooltip of the panel shows over the save dialog";
  screenshot("window-log-no-tooltip-behind-the-dialog");

  press("Escape");
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (x.findWindow("Log File") && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  ASSERT_FALSE(x.findWindow("Log File").has_value()) << clientErrors();
  player.moveTo(10, screen.height - 10);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(restOnBox(kSettle)) << "the log box's tooltip does not come back once the dialog has gone";

  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("look");
  press("Return");
  const auto main = x.waitForWindow("Log Written", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(WindowLog, TheServersSettingsNeitherStartALogNorChooseItsFile) {
  const std::string target = folder() + "/any/folder/x.txt";
  std::filesystem::create_directories(folder() + "/any/folder");
  const int port = startServer("serverlog.scn", {{"LOGFILE", target}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Settings Sent", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  // The title came after the text: the text has been shown.
  std::this_thread::sleep_for(1000ms);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(logsFolder()));

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
