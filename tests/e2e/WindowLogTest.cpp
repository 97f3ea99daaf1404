// The window log in the real program under the window manager: the player ticks the story's log
// box in the "Windows" panel, names the file in the save dialog by typing, and the story's text
// reaches it, added to a file that is there when the player says so; a server's copy of the settings that turns the log
// on and names a file of its own writes nothing; while the save dialog is up, the panel behind it shows no tooltips.
#include <algorithm>
#include <filesystem>
#include <fstream>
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

  // The program on the log's scenario until the story is ready, the command line clicked.
  bool startUntilLogReady() {
    const int port = startServer("windowlog.scn");
    if (port == 0) {
      ADD_FAILURE() << "no server: " << serverErrors();
      return false;
    }
    startClient({switchesFor(port)});
    if (!x.waitForWindow("Log Ready", kPatience)) {
      ADD_FAILURE() << "the story did not come: " << serverErrors() << clientErrors();
      return false;
    }
    return clickCommandLine();
  }

  // Ticks the story's log box until the save dialog comes; none when it does not.
  std::optional<unsigned long> openSaveDialog() {
    // The box is clicked once it has kept its place for a few reports (the panel settles after the
    // splash goes), and again when no dialog came: a click while the panel still moved missed it.
    std::optional<unsigned long> dialog;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
      const auto r = steadyReport(
          [](const ReportedWindows& now) { return splashGone(now) ? storyLogBox(now) : nullptr; }, kPatience);
      if (!r) return std::nullopt;
      const ReportedWindow* box = storyLogBox(*r);
      if (box == nullptr) return std::nullopt;
      click(centreX(box->rect), centreY(box->rect));
      dialog = x.waitForWindow("Log File", 15s);
    }
    return dialog;
  }

  // Types the name over the one the save dialog suggests, and saves.
  void saveAs(const std::string& name) {
    press("ctrl+a");
    type(name);
    press("Return");
  }
};

TEST_F(WindowLog, TheStorysLogBoxLogsToTheFileNamedInTheSaveDialog) {
  ASSERT_TRUE(startUntilLogReady());
  // A save dialog with a field for the name, in the logs folder (made for it).
  ASSERT_TRUE(openSaveDialog().has_value()) << clientErrors() << windowsNow();
  EXPECT_TRUE(std::filesystem::is_directory(logsFolder()));
  std::this_thread::sleep_for(1000ms);
  screenshot("window-log-save-dialog");
  // The name field holds the suggested name, selected: typing replaces it.
  saveAs("voyage.txt");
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

// The player names a log that is there already: asked, and answering with the default button
// (Enter), the story's text is added to that file, and no file of another name is made.
TEST_F(WindowLog, ALogThePlayerPicksThatIsThereIsAddedTo) {
  const std::string file = logsFolder() + "/voyage.txt";
  std::filesystem::create_directories(logsFolder());
  std::ofstream(file, std::ios::binary) << "An earlier voyage.\r\n";
  ASSERT_TRUE(startUntilLogReady());
  ASSERT_TRUE(openSaveDialog().has_value()) << clientErrors() << windowsNow();
  saveAs("voyage.txt");
  const auto question = x.waitForWindow("Existing Log File", kPatience);
  ASSERT_TRUE(question.has_value()) << clientErrors() << windowsNow();
  ASSERT_TRUE(nativeGone("Log File")) << clientErrors();
  // The question has the keyboard once the desktop has made it active.
  const auto active = std::chrono::steady_clock::now() + kPatience;
  while (x.activeWindow() != question && std::chrono::steady_clock::now() < active) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(x.activeWindow(), question) << windowsNow();
  screenshot("window-log-existing-file-question");
  press("Return");
  ASSERT_TRUE(nativeGone("Existing Log File")) << clientErrors();

  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("look");
  press("Return");
  const auto main = x.waitForWindow("Log Written", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  EXPECT_EQ(fileText(file).rfind("An earlier voyage.\r\n", 0), 0u) << fileText(file);
  EXPECT_NE(fileText(file).find("The lamp swings as the ship rolls.\r\n"), std::string::npos) << fileText(file);
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(logsFolder()))
    found += " " + entry.path().filename().string();
  EXPECT_EQ(found, " voyage.txt");

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(WindowLog, ThePanelBehindTheSaveDialogShowsNoTooltips) {
  ASSERT_TRUE(startUntilLogReady());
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
