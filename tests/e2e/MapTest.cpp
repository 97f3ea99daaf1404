// The demo world's map in the real program under the window manager, as a player meets it: the
// town's picture comes from the portal (a loopback web server over the demo's portal folder), a
// click on a place walks there, dragging the map scrolls its dialog, and the wheel zooms it.
#include <functional>
#include <string>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Map : public EndToEnd {
 protected:
  // The map window once its picture shows (the loading form is gone), with the dialog's view it is
  // seen through; none when that does not happen in time.
  struct Seen {
    ReportedWindows report;
    ScreenBox map;
    ScreenBox view;
  };
  std::optional<Seen> mapShown(const std::function<bool(const Seen&)>& condition = {}) {
    std::optional<Seen> seen;
    reportWhen(
        [&](const ReportedWindows& r) {
          const ReportedWindow* map = r.window("MapWindow");
          if (map == nullptr || !map->shown || map->rect.width < 100) return false;
          const ReportedWindow* surface = r.windowById(map->parent);
          const ReportedWindow* view = surface != nullptr ? r.windowById(surface->parent) : nullptr;
          if (view == nullptr) return false;
          seen = Seen{r, map->rect, view->rect};
          return !condition || condition(*seen);
        },
        kPatience);
    // The last report read may not meet the condition.
    if (seen && condition && !condition(*seen)) return std::nullopt;
    return seen;
  }
};

TEST_F(Map, AClickOnAPlaceWalksThereDraggingScrollsAndTheWheelZooms) {
  const std::string portalAddress = startDemoPortal();
  const int port = startServer("tools/game-server/demo/saltmere.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Saltmere Harbour", kPatience).has_value()) << serverErrors() << clientErrors();
  // The places read from the reports hold once the main window has stopped growing to the desktop.
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();

  // The map shows at zoom 100 (600 x 420), centred on the quay where the player landed once its
  // hotspot file is there too (the two downloads come in either order).
  auto seen = mapShown([](const Seen& s) { return s.map.width == 600 && s.map.height == 420 && s.map.x < s.view.x; });
  ASSERT_TRUE(seen.has_value()) << clientErrors() << portalLog();
  screenshot("map-dialog");
  ASSERT_LT(seen->map.x, seen->view.x) << "the view is not scrolled to the quay: " << toString(seen->map) << " in "
                                       << toString(seen->view);

  // The fish market (200,130 - 320,210 on the picture) is a click away.
  const int marketX = seen->map.x + 260;
  const int marketY = seen->map.y + 170;
  ASSERT_TRUE(seen->view.contains(ScreenBox{marketX, marketY, 1, 1})) << toString(seen->view);
  click(marketX, marketY);
  // The world walked the player there: its answer puts the marker on the market (260, 170), which
  // the map brings to the middle of its view.
  const auto centredOnMarket = [](const Seen& s) {
    return s.view.x - s.map.x == 260 - s.view.width / 2 && s.view.y - s.map.y == 170 - s.view.height / 2;
  };
  seen = mapShown(centredOnMarket);
  ASSERT_TRUE(seen.has_value() && centredOnMarket(*seen))
      << (seen ? toString(seen->map) + " in " + toString(seen->view) : "") << clientErrors();

  // Dragging the map by a field away from every place scrolls its view the other way (by up to as
  // much: the last motion may come after the release).
  const ScreenBox before = seen->map;
  const int fromX = seen->view.x + 20;
  const int fromY = seen->view.y + 40;
  player.drag(fromX, fromY, fromX + 40, fromY - 30);
  seen = mapShown([&](const Seen& s) {
    return s.map.x > before.x && s.map.x <= before.x + 40 && s.map.y < before.y && s.map.y >= before.y - 30;
  });
  ASSERT_TRUE(seen.has_value()) << toString(before) << " did not move towards (40, -30)";
  screenshot("map-dragged");

  // One notch of the wheel zooms in by a tenth.
  player.click(centreX(seen->view), centreY(seen->view), 4);
  seen = mapShown([](const Seen& s) { return s.map.width == 660; });
  ASSERT_TRUE(seen.has_value()) << clientErrors();
  EXPECT_EQ(seen->map.height, 462);
  screenshot("map-zoomed");
}

}  // namespace
}  // namespace kestrane::e2e
