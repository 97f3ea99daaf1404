// The demo world's first minutes in the real program under the window manager, started cold as a
// new player starts it: the tip of the day comes up in front of the maximized main window and
// stays there while the player pages through it, the left panel shows from its top, and the
// town's map stays through the Escapes a player presses on the command line; the Windows panel
// lists it, to hide it and show it again; the wheel over the map or the Windows panel scrolls the
// column, and the column shows its top again once the window is maximized again.
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Arrival : public EndToEnd {
 protected:
  // The demo world and the program (with the demo's portal, where the map gets its picture), until
  // the main window has its title.
  void start(bool withPortal = false) {
    const std::string portalAddress = withPortal ? startDemoPortal() : std::string();
    // The demo names its tip pages on the portal it is told of (the test's own, on loopback).
    const std::string portalHost = withPortal ? portalAddress.substr(7, portalAddress.size() - 8) : "127.0.0.1:9";
    ::setenv("DEMO_PORTAL_HOST", portalHost.c_str(), 1);
    const int port = startServer("tools/game-server/demo/saltmere.scn");
    ::unsetenv("DEMO_PORTAL_HOST");
    ASSERT_NE(port, 0) << serverErrors();
    Environment environment;
    if (withPortal) environment.push_back({"KESTRANE_PORTAL_URL", portalAddress});
    startClient({switchesFor(port)}, environment);
    const auto window = x.waitForWindow("Saltmere Harbour", kPatience);
    ASSERT_TRUE(window.has_value()) << serverErrors() << clientErrors();
    main = *window;
  }

  // The report once the map's panel shows and has kept its place in the settled main window, or
  // none.
  std::optional<ReportedWindows> mapSettled() {
    const auto r = reportWhen(
        [](const ReportedWindows& now) {
          const ReportedWindow* map = mapPanel(now);
          return map != nullptr && map->shown;
        },
        kPatience);
    if (!r || mapPanel(*r) == nullptr || !mapPanel(*r)->shown || !steadyReport("MainInput")) return std::nullopt;
    return steadyReport("PanelFrameDialog");
  }

  static const ReportedWindow* mapPanel(const ReportedWindows& r) {
    return r.window("PanelFrameDialog", "Map of Saltmere");
  }
  // Closes the main window: the program ends in order.
  void endInOrder() {
    x.requestClose(main);
    EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
    EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
  }
  static int windowsTop(const ReportedWindows& r) { return r.window("PanelFrameDialog", "Windows")->rect.y; }

  // The main window made too low for the Windows panel and the map together, once the left column
  // can scroll and has kept its place; none when that does not come.
  std::optional<ReportedWindows> columnOverflowing() {
    const ScreenBox work = x.workArea();
    x.requestMaximize(main, false);
    x.requestMoveResize(main, {work.x + 40, work.y + 30, 900, 560});
    const auto columnOverflows = [](const ReportedWindows& now) {
      const ReportedWindow* left = now.window("LeftPanel");
      const ReportedWindow* map = mapPanel(now);
      const ReportedWindow* picture = now.window("MapWindow");
      return left != nullptr && map != nullptr && map->shown && picture != nullptr &&
             map->rect.bottom() > left->rect.bottom() + 20;
    };
    const auto r = reportWhen(columnOverflows, kPatience);
    if (!r || !columnOverflows(*r)) {
      ADD_FAILURE() << "the left column does not overflow\n" << (r ? r->text() : "") << clientErrors();
      return std::nullopt;
    }
    return steadyReport("LeftPanel");
  }

  unsigned long main = 0;
};

TEST_F(Arrival, TheTipOfTheDayComesUpInFrontOfTheMainWindowAndStaysThereWhileThePlayerPages) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  const auto tip = x.waitForWindow("Tip of the Day", kPatience);
  ASSERT_TRUE(tip.has_value()) << clientErrors();
  // In front once the main window has settled on the desktop (the splash gone, maximized).
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  std::this_thread::sleep_for(1000ms);
  screenshot("arrival-tip");
  EXPECT_TRUE(x.stackedAbove(*tip, main)) << "the tip of the day opened behind the main window";
  for (int page = 0; page < 2; ++page) {
    const auto r = report();
    ASSERT_TRUE(r.has_value());
    const ReportedWindow* next = r->window("button", "Next Tip");
    ASSERT_NE(next, nullptr) << r->text();
    click(centreX(next->rect), centreY(next->rect));
    std::this_thread::sleep_for(1000ms);
    screenshot("arrival-tip-next-" + std::to_string(page));
    EXPECT_TRUE(x.stackedAbove(*tip, main)) << "\"Next Tip\" sent the tip behind the main window (page " << page << ")";
  }
  x.requestClose(*tip);
  EXPECT_TRUE(gone("DefaultDialog")) << clientErrors();
}

TEST_F(Arrival, TheLeftPanelStartsAtItsTop) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto r = mapSettled();
  ASSERT_TRUE(r.has_value()) << clientErrors();
  screenshot("arrival-left-panel");
  const ReportedWindow* left = r->window("LeftPanel");
  const ReportedWindow* windows = r->window("PanelFrameDialog", "Windows");
  ASSERT_TRUE(left != nullptr && windows != nullptr) << r->text();
  EXPECT_TRUE(windows->shown && windows->rect.y == left->rect.y)
      << "the left panel (" << toString(left->rect) << ") does not start at its top: the Windows panel is at "
      << toString(windows->rect);
}

TEST_F(Arrival, TheMapStaysThroughEscapeOnTheCommandLineAndTheWindowsPanelShowsItAgain) {
  ASSERT_NO_FATAL_FAILURE(start());
  auto r = mapSettled();
  ASSERT_TRUE(r.has_value()) << clientErrors();
  // Escape as the main window comes up, then again in the command line: both are for the command
  // line, not for the map that the player never touched.
  press("Escape");
  ASSERT_TRUE(clickCommandLine());
  press("Escape");
  std::this_thread::sleep_for(1000ms);
  r = report();
  ASSERT_TRUE(r.has_value());
  const ReportedWindow* map = mapPanel(*r);
  EXPECT_TRUE(map != nullptr && map->shown) << "Escape hid the map:\n" << r->text();

  // The Windows panel lists the map: its row's first tick hides it and shows it again.
  const auto tickOfMapRow = [](const ReportedWindows& now) -> const ReportedWindow* {
    const ReportedWindow* row = now.window("panel", "Map of Saltmere");
    if (row == nullptr) return nullptr;
    for (const ReportedWindow& w : now.entries())
      if (!w.object && w.name == "check" && w.parent == row->parent && w.rect.y == row->rect.y) return &w;
    return nullptr;
  };
  const ReportedWindow* tick = tickOfMapRow(*r);
  ASSERT_NE(tick, nullptr) << "the Windows panel does not list the map\n" << r->text();
  click(centreX(tick->rect), centreY(tick->rect));
  r = reportWhen([](const ReportedWindows& now) {
    const ReportedWindow* m = mapPanel(now);
    return m == nullptr || !m->shown;
  });
  ASSERT_TRUE(r.has_value());
  map = mapPanel(*r);
  ASSERT_TRUE(map == nullptr || !map->shown) << "the Windows panel's tick did not hide the map";
  tick = tickOfMapRow(*r);
  ASSERT_NE(tick, nullptr) << "the hidden map is no longer listed\n" << r->text();
  click(centreX(tick->rect), centreY(tick->rect));
  r = reportWhen([](const ReportedWindows& now) {
    const ReportedWindow* m = mapPanel(now);
    return m != nullptr && m->shown;
  });
  ASSERT_TRUE(r.has_value());
  map = mapPanel(*r);
  EXPECT_TRUE(map != nullptr && map->shown) << "the Windows panel's tick did not bring the map back";
  screenshot("arrival-map-back");
}

TEST_F(Arrival, TheWheelOverTheMapScrollsTheLeftColumnWhileItCanThenZoomsTheMap) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  auto r = columnOverflowing();
  ASSERT_TRUE(r.has_value());
  const ScreenBox column = r->window("LeftPanel")->rect;
  const int mapWidth = r->window("MapWindow")->rect.width;
  const ScreenBox panel = mapPanel(*r)->rect;
  // Over the map's lower part, inside the column's view: it stays over the map as the column moves.
  const int atX = panel.x + panel.width / 2;
  const int atY = column.bottom() - 40;
  const int topBefore = windowsTop(*r);

  player.click(atX, atY, 5);
  r = reportWhen([&](const ReportedWindows& now) { return windowsTop(now) < topBefore; });
  ASSERT_TRUE(r.has_value());
  EXPECT_LT(windowsTop(*r), topBefore) << "the wheel over the map did not scroll the column";
  EXPECT_EQ(r->window("MapWindow")->rect.width, mapWidth) << "the map zoomed while the column could scroll";

  // At the column's end the map takes the wheel.
  for (int notch = 0; notch < 30; ++notch) player.click(atX, atY, 5);
  r = reportWhen([&](const ReportedWindows& now) { return now.window("MapWindow")->rect.width < mapWidth; });
  ASSERT_TRUE(r.has_value());
  EXPECT_LT(r->window("MapWindow")->rect.width, mapWidth) << "the map never zoomed at the column's end";
  screenshot("arrival-wheel");
}

TEST_F(Arrival, TheWheelOverTheWindowsPanelScrollsTheLeftColumnFromItsRowsAndItsEmptyBody) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  auto r = columnOverflowing();
  ASSERT_TRUE(r.has_value());
  // Below its last row the panel's body is empty; its rows are labels and boxes.
  const ReportedWindow* body = r->window("WPBackground");
  const ReportedWindow* row = r->window("panel", "Map of Saltmere");
  ASSERT_TRUE(body != nullptr && row != nullptr) << r->text();
  ASSERT_LT(row->rect.bottom() + 20, body->rect.bottom()) << "the Windows panel has no empty body\n" << r->text();
  const int topBefore = windowsTop(*r);

  player.click(centreX(body->rect), body->rect.bottom() - 10, 5);
  r = reportWhen([&](const ReportedWindows& now) { return windowsTop(now) < topBefore; });
  ASSERT_TRUE(r.has_value());
  EXPECT_LT(windowsTop(*r), topBefore) << "the wheel over the Windows panel's empty body did not scroll the column";

  // Back up over a row, which has moved with the column.
  r = steadyReport("LeftPanel");
  ASSERT_TRUE(r.has_value());
  row = r->window("panel", "Map of Saltmere");
  ASSERT_NE(row, nullptr) << r->text();
  player.click(centreX(row->rect), centreY(row->rect), 4);
  r = reportWhen([&](const ReportedWindows& now) { return windowsTop(now) == topBefore; });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(windowsTop(*r), topBefore) << "the wheel over a row of the Windows panel did not scroll the column";
  screenshot("arrival-wheel-windows-panel");
  endInOrder();
}

TEST_F(Arrival, TheLeftColumnScrolledInASmallWindowShowsItsTopOnceMaximizedAgain) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  auto r = columnOverflowing();
  ASSERT_TRUE(r.has_value());
  const ScreenBox column = r->window("LeftPanel")->rect;
  const int topBefore = windowsTop(*r);
  // Scrolled as far as it goes: the wheel over the map scrolls the column first.
  for (int notch = 0; notch < 10; ++notch) player.click(column.x + column.width / 2, column.bottom() - 5, 5);
  r = reportWhen([&](const ReportedWindows& now) { return windowsTop(now) < topBefore; });
  ASSERT_TRUE(r.has_value());
  ASSERT_LT(windowsTop(*r), topBefore) << "the column did not scroll";

  x.requestMaximize(main, true);
  r = reportWhen(
      [&](const ReportedWindows& now) {
        const ReportedWindow* left = now.window("LeftPanel");
        return x.maximized(main) && left != nullptr && left->rect.height > column.height &&
               windowsTop(now) == left->rect.y;
      },
      kPatience);
  ASSERT_TRUE(r.has_value());
  screenshot("arrival-maximized-again");
  const ReportedWindow* left = r->window("LeftPanel");
  ASSERT_TRUE(x.maximized(main) && left->rect.height > column.height) << "the window was not maximized again";
  EXPECT_EQ(windowsTop(*r), left->rect.y) << "the Windows panel's header stays scrolled out of the maximized column";
  endInOrder();
}

}  // namespace
}  // namespace kestrane::e2e
