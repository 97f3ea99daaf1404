// A world that opens its map in the built-in map window, under the window manager: the map stands
// at the top left of the main window's middle, and the Room window, which spans that row, starts
// beside it instead of lying under it; when the player closes the map, the Room window takes its
// whole row back.
#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

// A frame's own border may stand a pixel or two off its neighbour's.
constexpr int kBorderSlack = 4;

const ReportedWindow* shownFrame(const ReportedWindows& r, const char* title) {
  const ReportedWindow* frame = r.window("FloatWin", title);
  return frame != nullptr && frame->shown ? frame : nullptr;
}

class MapWindow : public EndToEnd {};

TEST_F(MapWindow, TheRoomWindowStartsBesideTheMapAndTakesItsRowBackWhenTheMapCloses) {
  const int port = startServer("mapwindow.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Map Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  const auto bothShown = [](const ReportedWindows& r) {
    return shownFrame(r, "Room") != nullptr && shownFrame(r, "Map") != nullptr;
  };
  const auto side =
      steadyReport([&](const ReportedWindows& r) { return bothShown(r) ? shownFrame(r, "Room") : nullptr; });
  ASSERT_TRUE(side.has_value() && bothShown(*side)) << clientErrors() << windowsNow();
  screenshot("map-window-beside-room");
  const ScreenBox map = shownFrame(*side, "Map")->rect;
  const ScreenBox room = shownFrame(*side, "Room")->rect;
  ASSERT_LT(map.y, room.bottom()) << "the map " << toString(map) << " is not in the Room window's row "
                                  << toString(room);
  EXPECT_GE(room.x, map.right() - kBorderSlack)
      << "the map " << toString(map) << " lies over the left of the Room window " << toString(room);

  // Closed, the map leaves the row to the Room window, which keeps its right edge.
  const ReportedWindow* close = side->object("Close", shownFrame(*side, "Map"));
  ASSERT_NE(close, nullptr) << side->text();
  click(centreX(close->rect), centreY(close->rect));
  const auto alone = reportWhen([&](const ReportedWindows& r) {
    const ReportedWindow* rm = shownFrame(r, "Room");
    return shownFrame(r, "Map") == nullptr && rm != nullptr && rm->rect.x <= map.x + kBorderSlack;
  });
  ASSERT_TRUE(alone.has_value());
  const ReportedWindow* roomAlone = shownFrame(*alone, "Room");
  ASSERT_NE(roomAlone, nullptr) << alone->text();
  screenshot("map-window-folded");
  EXPECT_LE(roomAlone->rect.x, map.x + kBorderSlack)
      << "the Room window " << toString(roomAlone->rect) << " did not take back the map's place " << toString(map);
  EXPECT_EQ(roomAlone->rect.right(), room.right());

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
