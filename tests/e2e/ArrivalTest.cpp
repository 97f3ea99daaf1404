// The demo world's first minutes in the real program under the window manager, started cold as a
// new player starts it: the town's map stays through the Escapes a player presses on the command
// line, and the Windows panel lists it, to hide it and show it again.
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Arrival : public EndToEnd {
 protected:
  // The demo world and the program, until the main window has its title.
  void start() {
    // The demo names its tip pages on the portal it is told of (the test's own, on loopback).
    ::setenv("DEMO_PORTAL_HOST", "127.0.0.1:9", 1);
    const int port = startServer("tools/game-server/demo/saltmere.scn");
    ::unsetenv("DEMO_PORTAL_HOST");
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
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

  unsigned long main = 0;
};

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

}  // namespace
}  // namespace kestrane::e2e
