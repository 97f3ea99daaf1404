// The demo world's map in the real program under the window manager, as a player meets it: the
// town's picture comes from the portal (a loopback web server over the demo's portal folder), a
// click on a place walks there, dragging the map scrolls its dialog, and the wheel zooms it.
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Map : public EndToEnd {
 protected:
  // The demo's portal folder served on a free loopback port; its address.
  std::string startPortal() {
    const int port = freePort();
    ChildProcess::Options options;
    options.arguments = {"-m",
                         "http.server",
                         std::to_string(port),
                         "--bind",
                         "127.0.0.1",
                         "--directory",
                         std::string(KESTRANE_SOURCE_DIR) + "/tools/game-server/demo/portal"};
    options.outputFile = folder() + "/portal.log";
    options.errorFile = folder() + "/portal.err";
    portalServer = std::make_unique<ChildProcess>("/usr/bin/python3", options);
    return "http://127.0.0.1:" + std::to_string(port) + "/";
  }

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
    return seen;
  }
  // The status bar says the player is there.
  bool standsIn(const std::string& place) {
    return reportWhen(
               [&](const ReportedWindows& r) {
                 for (const ReportedWindow& w : r.entries())
                   if (w.object && w.text == place && w.shown) return true;
                 return false;
               },
               kPatience)
        .has_value();
  }

  std::string portalLog() const {
    std::ifstream in(folder() + "/portal.err");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<ChildProcess> portalServer;
};

TEST_F(Map, AClickOnAPlaceWalksThereDraggingScrollsAndTheWheelZooms) {
  const std::string portalAddress = startPortal();
  const int port = startServer("tools/game-server/demo/saltmere.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Saltmere Harbour", kPatience).has_value()) << serverErrors() << clientErrors();

  // The map shows at zoom 100 (600 x 420), centred on the quay where the player landed.
  auto seen = mapShown([](const Seen& s) { return s.map.width == 600 && s.map.height == 420; });
  ASSERT_TRUE(seen.has_value()) << clientErrors() << portalLog() << (report() ? report()->text() : "");
  screenshot("map-dialog");
  ASSERT_LT(seen->map.x, seen->view.x) << "the view is not scrolled to the quay: " << toString(seen->map) << " in "
                                       << toString(seen->view);

  // The fish market (200,130 - 320,210 on the picture) is a click away.
  const int marketX = seen->map.x + 260;
  const int marketY = seen->map.y + 170;
  ASSERT_TRUE(seen->view.contains(ScreenBox{marketX, marketY, 1, 1})) << toString(seen->view);
  click(marketX, marketY);
  EXPECT_TRUE(standsIn("Saltmere, Fish Market")) << clientErrors();

  // Dragging the map by a field away from every place moves the view over it the other way.
  seen = mapShown();
  ASSERT_TRUE(seen.has_value());
  const ScreenBox before = seen->map;
  const int fromX = seen->view.x + 20;
  const int fromY = seen->view.y + 40;
  player.drag(fromX, fromY, fromX + 40, fromY - 30);
  seen = mapShown([&](const Seen& s) { return s.map.x != before.x || s.map.y != before.y; });
  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(seen->map.x > before.x || seen->map.y < before.y) << toString(before) << " then " << toString(seen->map);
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
