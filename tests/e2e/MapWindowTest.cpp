// A world that opens its map in the built-in map window, under the window manager: the map stands
// at the top left of the main window's middle, and the Room window, which spans that row, starts
// beside it instead of lying under it; when the player closes the map, the Room window takes its
// whole row back. A map's position icon with a palette lets the map show through where it has the
// palette's first colour and where it has magenta.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"
#include "support/kestrane/core/ui/PictureBytes.h"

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

// A BMP of 24 bits a pixel, all of one colour (0xRRGGBB).
std::string plainBmp(int width, int height, unsigned long rgb) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string bytes = test::bmpBytes(width, height, 24, 0, static_cast<std::size_t>(row) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y) * row + x * 3;
      bytes[at] = static_cast<char>(rgb & 0xFF);
      bytes[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
      bytes[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
  }
  return bytes;
}

// An 8 by 8 icon of 8 bits a pixel: a ring of the palette's first colour (yellow), a ring of
// magenta inside it, a green square of 4 by 4 in the middle.
std::string palettedIcon() {
  std::string bytes = test::bmpBytes(8, 8, 8, 0, 64);
  const std::size_t palette = 14 + 40;
  const auto colour = [&](int index, unsigned long rgb) {
    bytes[palette + 4 * index] = static_cast<char>(rgb & 0xFF);
    bytes[palette + 4 * index + 1] = static_cast<char>((rgb >> 8) & 0xFF);
    bytes[palette + 4 * index + 2] = static_cast<char>((rgb >> 16) & 0xFF);
  };
  colour(0, 0xE6E600);
  colour(1, 0xFF00FF);
  colour(2, 0x0AC80A);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      bytes[palette + 4 * 256 + 8 * y + x] = static_cast<char>(std::min({x, y, 7 - x, 7 - y, 2}));
  }
  return bytes;
}

TEST_F(MapWindow, AnIconWithAPaletteShowsTheMapThroughItsFirstColourAndItsMagenta) {
  const std::string portalFolder = folder() + "/portal";
  std::filesystem::create_directories(portalFolder + "/images/tfcontent");
  std::filesystem::create_directories(portalFolder + "/gatehall/info/tfcontent");
  constexpr unsigned long kBlue = 0x0000FF;
  constexpr unsigned long kGreen = 0x0AC80A;
  std::ofstream(portalFolder + "/images/tfcontent/sea.bmp", std::ios::binary) << plainBmp(200, 200, kBlue);
  std::ofstream(portalFolder + "/images/tfcontent/buoy.bmp", std::ios::binary) << palettedIcon();
  // The buoy's place is centred on (100, 100) of the picture.
  std::ofstream(portalFolder + "/gatehall/info/tfcontent/sea.htm")
      << R"(<map name="sea"><area shape="rect" coords="90,90,110,110" href="#buoy" alt="Buoy"></map>)";
  const std::string portalAddress = startPortal(portalFolder);
  const int port = startServer("palettedicon.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  const auto main = x.waitForWindow("Map Sent", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();

  const auto shown = steadyReport([](const ReportedWindows& r) {
    const ReportedWindow* map = r.window("MapWindow");
    return map != nullptr && map->shown && map->rect.width == 200 ? map : nullptr;
  });
  ASSERT_TRUE(shown.has_value()) << clientErrors() << portalLog();
  const ScreenBox map = shown->window("MapWindow")->rect;
  // The icon's pixel (x, y) on the screen: the icon stands with its middle on the buoy's place.
  const auto at = [&](int px, int py) { return x.pixel(map.x + 96 + px, map.y + 96 + py); };
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (at(4, 4) != kGreen && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  screenshot("map-paletted-icon");
  ASSERT_EQ(at(4, 4), kGreen) << "the icon does not show" << clientErrors();
  EXPECT_EQ(at(2, 5), kGreen);
  for (const auto& [px, py] : {std::pair{0, 0}, {7, 0}, {0, 7}, {7, 7}, {1, 1}, {6, 1}, {1, 6}, {6, 6}, {3, 1}})
    EXPECT_EQ(at(px, py), kBlue) << "at the icon's " << px << "," << py;
  // The map's downloads are fetched, not opened in a browser: the debug window tells of no launch.
  EXPECT_EQ(clientErrors().find("Launching URL"), std::string::npos) << clientErrors();

  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
