// The server's dialogs in the real program against the scripted game server, as a player meets
// them: the status bar's countdown on the server's clock, the quick bar beside the quick-button
// strip with a link to the portal's tide table, a notice board whose text box shows what the server
// writes to it and which takes a link dragged onto it from the story; and the demo world's own
// status bar and quick bar.
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Dialogs : public EndToEnd {
 protected:
  // The server and the program, until the main window has the title the scenario gives it.
  void start(const std::string& scenario, const std::string& title, const std::string& expected = {},
             const Environment& environment = {}) {
    const int port = startServer(scenario, {{"EXPECTED", expected}});
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)}, environment);
    ASSERT_TRUE(x.waitForWindow(title, kPatience).has_value()) << serverErrors() << clientErrors();
  }

  // The first window of that type inside the window, or null.
  static const ReportedWindow* windowOfTypeIn(const ReportedWindows& r, const std::string& type,
                                              const ReportedWindow& in) {
    for (const ReportedWindow& w : r.entries())
      if (!w.object && w.type.find(type) != std::string::npos && r.within(w, in)) return &w;
    return nullptr;
  }
  // The seconds a countdown shows, -1 when it shows no number.
  static long long shownNumber(const ReportedWindow* object) {
    if (object == nullptr || object->text.empty()) return -1;
    char* end = nullptr;
    const long long value = std::strtoll(object->text.c_str(), &end, 10);
    return *end == '\0' ? value : -1;
  }

  // The report once the splash has gone and the bars are in place (the main window settles on its
  // size meanwhile), or the last one read.
  std::optional<ReportedWindows> settled(long long most, const std::string& link) {
    if (!whenSettled()) return std::nullopt;
    return reportWhen([&](const ReportedWindows& r) { return splashGone(r) && barFaults(r, most, link).empty(); },
                      kPatience);
  }

  // What is wrong with the status bar and the quick bar in the report; empty when nothing is: the
  // countdown shows seconds up to most (not the end time on the server's clock) in the bottom
  // bar's status bar, and the quick bar's link lies in the bottom bar above the command line,
  // right of the quick-button strip.
  static std::string barFaults(const ReportedWindows& r, long long most, const std::string& link) {
    const ReportedWindow* bar = r.window("BottomBar");
    const ReportedWindow* status = bar != nullptr ? r.object("StatBar", bar) : nullptr;
    const ReportedWindow* line = r.window("MainInput");
    const ReportedWindow* strip = r.window("QuickButton");
    const ReportedWindow* number = r.object("rtnum");
    const ReportedWindow* shownLink = r.objectWithText("text", link);
    if (bar == nullptr || status == nullptr || line == nullptr || strip == nullptr || number == nullptr ||
        shownLink == nullptr)
      return "a window or object is missing from the report";
    std::string faults;
    const long long seconds = shownNumber(number);
    if (seconds <= 0 || seconds > most) faults += "the countdown shows \"" + number->text + "\"; ";
    if (!number->shown || !status->rect.contains(ScreenBox{number->rect.x, number->rect.y, 1, 1}))
      faults +=
          "the countdown (" + toString(number->rect) + ") is not in the status bar (" + toString(status->rect) + "); ";
    const ScreenBox& l = shownLink->rect;
    if (!shownLink->shown || !bar->rect.contains(l) || l.bottom() > line->rect.y || l.x < strip->rect.right())
      faults += "the quick bar's link (" + toString(l) + ") is not in the bottom bar above the command line; ";
    return faults;
  }

  void quit() {
    auto r = report();
    ASSERT_TRUE(r.has_value()) << clientErrors();
    const ReportedWindow* line = r->window("MainInput");
    ASSERT_NE(line, nullptr);
    click(line->rect.x + 20, centreY(line->rect));
    type("quit\n");
  }
};

TEST_F(Dialogs, TheStatusBarCountsDownAndTheQuickBarsLinkOpensThePortalsTideTable) {
  ASSERT_NO_FATAL_FAILURE(start("dialogs.scn", "Dialogs Ready"));
  const auto r = settled(600, "Tide table");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  screenshot("dialogs-bars");
  EXPECT_EQ(barFaults(*r, 600, "Tide table"), "") << r->text();
  const ReportedWindow* tides = r->objectWithText("text", "Tide table");
  ASSERT_NE(tides, nullptr);
  click(centreX(tides->rect), centreY(tides->rect));
  EXPECT_EQ(waitForOpenedPages(), std::string(kPortal) + "tides.html\n");
  quit();
  // A "url:" command never reaches the server: it would have met the "quit" expected.
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(Dialogs, WithoutABrowserToStartTheTideTableLinkSaysSo) {
  // No xdg-open anywhere on the program's PATH.
  std::filesystem::remove(folder() + "/bin/xdg-open");
  ASSERT_NO_FATAL_FAILURE(start("dialogs.scn", "Dialogs Ready", {}, {{"PATH", folder() + "/bin"}}));
  const auto r = settled(600, "Tide table");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* tides = r->objectWithText("text", "Tide table");
  ASSERT_NE(tides, nullptr);
  click(centreX(tides->rect), centreY(tides->rect));
  const auto box = x.waitForWindow("Error", kPatience);
  ASSERT_TRUE(box.has_value()) << "nothing told the player that no browser could be started\n" << clientErrors();
  screenshot("dialogs-no-browser");
  x.requestClose(*box);
  quit();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(Dialogs, OnceTheVisitHasEndedTheCountdownStandsStill) {
  ASSERT_NO_FATAL_FAILURE(start("dialogs.scn", "Dialogs Ready"));
  ASSERT_TRUE(settled(600, "Tide table").has_value()) << clientErrors();
  quit();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  // The program stays open; the countdown shows what it showed when the connection went.
  const auto shown = [&]() -> long long {
    const auto r = report();
    return r ? shownNumber(r->object("rtnum")) : -1;
  };
  std::this_thread::sleep_for(1500ms);
  const long long atEnd = shown();
  ASSERT_GT(atEnd, 0) << clientErrors();
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(shown(), atEnd) << "the countdown ran on after the visit ended";
  ASSERT_TRUE(client->running()) << clientErrors();
}

TEST_F(Dialogs, TheNoticeBoardShowsItsTextAndTakesALinkDraggedOntoIt) {
  ASSERT_NO_FATAL_FAILURE(start("dialogs.scn", "Dialogs Ready", "expect <c>_drag #7 board"));
  const auto r = settled(600, "Tide table");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* board = r->window("PanelFrameDialog", "Notice Board");
  const ReportedWindow* story = r->window("FloatWin", "Story");
  ASSERT_TRUE(board != nullptr && story != nullptr) << r->text();
  const ReportedWindow* notices = windowOfTypeIn(*r, "TextAreaPanel", *board);
  const ReportedWindow* storyText = windowOfTypeIn(*r, "TextAreaPanel", *story);
  const ReportedWindow* label = nullptr;
  for (const ReportedWindow& w : r->entries())
    if (!w.object && w.name == "Label" && r->within(w, *board)) label = &w;
  ASSERT_TRUE(notices != nullptr && storyText != nullptr && label != nullptr) << r->text();
  ASSERT_TRUE(notices->shown && notices->rect.width > 40 && notices->rect.height > 20) << toString(notices->rect);

  // The text box's text, selected across it and copied.
  player.drag(notices->rect.x + 2, notices->rect.y + 2, notices->rect.right() - 4, notices->rect.bottom() - 4);
  press("ctrl+c");
  const auto copied = x.selectionText("CLIPBOARD");
  EXPECT_TRUE(copied && copied->find("The ferry leaves at noon") != std::string::npos)
      << "the clipboard holds: " << copied.value_or("(nothing)");

  // A line of the story (each is the crate's link) dragged onto the board's heading.
  player.drag(storyText->rect.x + 12, storyText->rect.bottom() - 40, centreX(label->rect), centreY(label->rect));
  screenshot("dialogs-board");
  quit();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(Dialogs, EscapeOnTheCommandLineLeavesADialogThePlayerNeverTouched) {
  ASSERT_NO_FATAL_FAILURE(start("dialogs.scn", "Dialogs Ready"));
  auto r = settled(600, "Tide table");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const auto boardShown = [](const ReportedWindows& now) {
    const ReportedWindow* board = now.window("PanelFrameDialog", "Notice Board");
    return board != nullptr && board->shown;
  };
  ASSERT_TRUE(boardShown(*r)) << r->text();
  // The board came up last, and so active; the Escapes are meant for the command line.
  press("Escape");
  ASSERT_TRUE(clickCommandLine());
  press("Escape");
  std::this_thread::sleep_for(1000ms);
  r = report();
  ASSERT_TRUE(r.has_value()) << clientErrors();
  EXPECT_TRUE(boardShown(*r)) << "Escape on the command line closed the notice board";
  quit();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(Dialogs, TheDemoWorldShowsItsStatusBarAndQuickBarAndKeepsNothingAfterTheVisit) {
  ASSERT_NO_FATAL_FAILURE(start("tools/game-server/demo/saltmere.scn", "Saltmere Harbour"));
  const auto r = settled(3600, "Tide table");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  screenshot("dialogs-demo");
  EXPECT_EQ(barFaults(*r, 3600, "Tide table"), "") << r->text();
  EXPECT_NE(r->objectWithText("text", "Look"), nullptr) << r->text();
  // The demo names no game instance and no character: its settings live for the visit only.
  const auto window = x.findWindow("Saltmere Harbour");
  ASSERT_TRUE(window.has_value());
  x.requestClose(*window);
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  std::vector<std::string> kept;
  for (const char* sub : {"/config", "/data"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder() + sub, ec))
      if (!entry.is_directory()) kept.push_back(entry.path().string());
  }
  EXPECT_EQ(kept, std::vector<std::string>{});
}

}  // namespace
}  // namespace kestrane::e2e
