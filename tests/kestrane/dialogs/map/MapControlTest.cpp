/*
 * Drives a map control through the life of its dialog: opening, downloads, server lines, the mouse
 * and closing. Most tests open dialog "d" with map "m", let the faked downloads arrive, send
 * mapInfo lines and then compare the control with what its dialog and the faked windows show.
 * Downloads finish when a test completes them and timers fire when it advances the clock, so the
 * state between two steps can be checked. Reading sent() or debugLines() also empties it, which is
 * why some tests call them bare before the step they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kestrane/core/ui/PortalUrl.h"
#include "tests/kestrane/dialogs/map/MapFixture.h"

namespace kestrane::test {
namespace {

using Map = MapFixture;
using Lines = std::vector<std::string>;

TEST_F(Map, AsksForTheHotspotFileThenThePictureAndShowsLoadingUntilItArrives) {
  MapControl* m = openMap();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->hotspotUrl(), kHotspots);
  EXPECT_EQ(m->imageUrl(), kPicture);
  ASSERT_NE(m->loadingElement(), nullptr);
  EXPECT_EQ(control("d", "m")->window, m->window());
  // Until the picture arrives, the loading element stands in the dialog's control beside the map's
  // window. It is then removed from both the map and the control, while the window stays.
  EXPECT_EQ(control("d", "m")->skinElement, m->loadingElement());
  arrive();
  EXPECT_TRUE(m->hasPicture());
  EXPECT_EQ(m->loadingElement(), nullptr);
  EXPECT_EQ(control("d", "m")->skinElement, nullptr);
  EXPECT_TRUE(windows->exists(m->window()));
  ASSERT_EQ(m->hotspots().size(), 3u);
  // The point (20, 20) lies in the dock's area and (5, 5) in none, so the second tooltip is empty.
  EXPECT_EQ(mapWindows->tooltip(mapWindow(), {20, 20}), "The dock\r\nBoats");
  EXPECT_EQ(mapWindows->tooltip(mapWindow(), {5, 5}), "");
}

// With the program's own links: the map's hotspot file, picture and icon and a dialog's web image
// are fetched from the portal's addresses, never opened, so no launch line is written for them.
TEST_F(Map, ItsDownloadsAndADialogsWebImageAreFetchedWithoutALaunchLine) {
  // Puts the program's own links in place of the fixture's, so the addresses are built on
  // portalBaseUrl().
  const DialogLinksInstallation programsLinks(std::make_shared<DialogLinks>());
  debugLines();
  MapControl* m = openMap();
  ASSERT_NE(m, nullptr);
  serverLine("<mapInfo id='m' icon='here.gif'/>");
  open("i", "<image id='p' name='sword 1.gif' width='40' height='40'/>");
  const std::string portal = portalBaseUrl();
  EXPECT_EQ(m->hotspotUrl(), portal + "gatehall/info/tfcontent/harbour.htm");
  EXPECT_EQ(m->imageUrl(), portal + "images/tfcontent/harbour.jpg");
  EXPECT_EQ(m->iconUrl(), portal + "images/tfcontent/here.gif");
  // The space in the image's name has to be written as %20 in the address.
  EXPECT_NE(std::find(downloads->urls.begin(), downloads->urls.end(), portal + "images/tfcontent/sword%201.gif"),
            downloads->urls.end())
      << ::testing::PrintToString(downloads->urls);
  for (const std::string& line : debugLines()) EXPECT_EQ(line.find("Launching URL"), std::string::npos) << line;
}

TEST_F(Map, AClickOnAPlaceWritesTheRawMapLineAndJustOutsideNothing) {
  openMap();
  arrive();
  struct Case {
    int zoom;
    skin::Point point;
    Lines sent;
  };
  // Hotspots are kept at full size, so a point is scaled back before the lookup: at zoom 50, (10,
  // 10) stands for (20, 20), inside the dock, and (15, 10) for (30, 20), just past its right edge.
  for (const Case& c : {Case{100, {20, 20}, {"_map dock"}}, Case{100, {30, 20}, {}}, Case{100, {120, 60}, {"_map inn"}},
                        Case{50, {10, 10}, {"_map dock"}}, Case{50, {15, 10}, {}}, Case{50, {60, 30}, {"_map inn"}}}) {
    serverLine("<mapInfo id='m' zoom='" + std::to_string(c.zoom) + "'/>");
    ASSERT_EQ(map()->zoom(), c.zoom);
    sent();
    const WindowCursor cursor = mapWindows->press(mapWindow(), c.point);
    EXPECT_EQ(sent(), c.sent) << c.zoom << " " << c.point.x;
    // A press that hits no hotspot starts a drag instead, and the cursor says so.
    EXPECT_EQ(cursor, c.sent.empty() ? WindowCursor::Dragging : WindowCursor::Hand);
    // Ends that drag before the next case changes the zoom.
    mapWindows->leftUp(mapWindow());
  }
}

TEST_F(Map, PointerCursorsFollowHotspotsAndDrag) {
  openMap();
  arrive();
  EXPECT_EQ(mapWindows->pointer(mapWindow(), {20, 20}), WindowCursor::Hand);
  EXPECT_EQ(mapWindows->pointer(mapWindow(), {200, 150}), WindowCursor::Draggable);
  // With dragging switched off, a press beside the hotspots neither moves the map nor sends a
  // line.
  serverLine("<mapInfo id='m' drag='false'/>");
  EXPECT_EQ(mapWindows->pointer(mapWindow(), {200, 150}), WindowCursor::Arrow);
  EXPECT_EQ(mapWindows->press(mapWindow(), {200, 150}), WindowCursor::Arrow);
  EXPECT_FALSE(map()->dragging());
  EXPECT_TRUE(sent().empty());
}

TEST_F(Map, AZoomBeforeThePictureIsAppliedWhenItArrives) {
  MapControl* m = openMap();
  serverLine("<mapInfo id='m' zoom='50'/>");
  EXPECT_EQ(m->zoom(), 50);
  // The width the dialog was opened with still stands here, as there is no picture to measure yet.
  EXPECT_EQ(control("d", "m")->width, "300");
  arrive();
  EXPECT_EQ(control("d", "m")->width, "300");
  // At zoom 100 the map measures 600 by 400, so 50 gives the 300x200 of the debug line. The
  // control's height is 4 more than the 200.
  EXPECT_EQ(control("d", "m")->height, "204");
  EXPECT_EQ(rectOf(control("d", "m")).width(), 300);
  EXPECT_TRUE(debugSaid("300x200"));
  // The tiles come 500 ms later, one band per tick, and are drawn once all are made.
  services.clock->advance(499);
  EXPECT_EQ(mapWindows->maps[mapWindow()].bandsMade, 0);
  services.clock->advance(1);
  // The first tick after the wait makes one band, here the single tile 0.
  EXPECT_EQ(mapWindows->maps[mapWindow()].tiles, (std::set<int>{0}));
  // The limit of 100 ticks lets the test fail instead of looping for ever if the tiles are never
  // finished.
  for (int i = 0; i < 100 && !m->tilesReady(); ++i) services.clock->advance(1);
  EXPECT_TRUE(m->tilesReady());
  EXPECT_EQ(mapWindows->maps[mapWindow()].tiles.size(), 36u);
  EXPECT_TRUE(mapWindows->maps[mapWindow()].view.tilesReady);
  // The tile timer has to stop itself after the last band.
  EXPECT_EQ(services.clock->runningTimers(), 0u);
}

TEST_F(Map, AtZoom100ThePictureIsDrawnWholeWithoutTiles) {
  MapControl* m = openMap();
  arrive();
  // Twice the 500 ms wait, so tiles that were due would have been started by now.
  services.clock->advance(1000);
  EXPECT_EQ(mapWindows->maps[mapWindow()].bandsMade, 0);
  EXPECT_FALSE(m->tilesReady());
  // No zoom was asked for, so the control keeps the width it was opened with.
  EXPECT_EQ(control("d", "m")->width, "300");
}

TEST_F(Map, ZoomsBelowOneOrAboveTheMaximumAreIgnored) {
  MapControl* m = openMap();
  arrive();
  // Text that is no number is ignored in the same way as zero and negative values, and the default
  // zoom stays as well.
  for (const char* zoom : {"0", "abc", "-20"}) {
    serverLine(std::string("<mapInfo id='m' zoom='") + zoom + "'/>");
    EXPECT_EQ(m->zoom(), 100) << zoom;
    EXPECT_EQ(m->defaultZoom(), 100) << zoom;
  }
  // A zoom no window can show lowers the maximum to the largest that fits.
  serverLine("<mapInfo id='m' zoom='2147483647'/>");
  // The width is 600 * zoom / 100: 5461 gives 32766, while 5462 would give 32772, more than a
  // signed 16-bit coordinate can hold.
  EXPECT_EQ(m->maximumZoom(), 5461);
  EXPECT_EQ(m->zoom(), 5461);
  EXPECT_EQ(control("d", "m")->width, "32766");
  serverLine("<mapInfo id='m' zoom='6000'/>");
  EXPECT_EQ(m->zoom(), 5461);
  // The huge zoom came while the maximum still allowed it and so became the default. The 6000 is
  // above the lowered maximum and changes neither value.
  EXPECT_EQ(m->defaultZoom(), 2147483647);
}

TEST_F(Map, AFloodOfZoomsLaysTheDialogOutOnceATurnAndLeavesNoPileOfWindows) {
  MapControl* m = openMap();
  arrive();
  serverLine("<mapInfo id='m' zoom='200'/>");
  // The dialog is laid out on the next turn of the clock, so its scroll bars exist only after this
  // step.
  services.clock->advance(1);
  DynamicDialog* dialog = manager().findDialog("d");
  ASSERT_NE(dialog->verticalBar(), nullptr);
  ASSERT_NE(dialog->horizontalBar(), nullptr);
  const WindowId bar = dialog->verticalBar()->window;
  // The number of windows destroyed so far; bars rebuilt by the flood would raise it.
  const std::size_t destroyed = windows->destroyed.size();
  debugLines();

  std::string zooms;
  // Even steps ask for 200 and odd ones for 210, so the last, step 1999, leaves 210. They go in
  // one server line to stay within one turn.
  for (int i = 0; i < 2000; ++i) zooms += "<mapInfo id='m' zoom='" + std::to_string(i % 2 == 0 ? 200 : 210) + "'/>";
  serverLine(zooms);
  EXPECT_EQ(m->zoom(), 210);
  // The width setting follows at once, 600 * 210 / 100, but the window gets its new size when the
  // turn ends.
  EXPECT_EQ(control("d", "m")->width, "1260");
  services.clock->advance(1);
  // One size line for 2000 zooms shows that there was one layout.
  EXPECT_EQ(debugLines(), std::vector<std::string>{"1260x840"});
  EXPECT_EQ(rectOf(control("d", "m")).width(), 1260);
  // The dialog's own bars are the same windows, only moved and re-ranged.
  EXPECT_EQ(windows->destroyed.size(), destroyed);
  ASSERT_NE(dialog->verticalBar(), nullptr);
  EXPECT_EQ(dialog->verticalBar()->window, bar);
  EXPECT_GT(dialog->verticalBar()->scroll.maximum, 840);

  // The wheel's notches of one turn too.
  for (int i = 0; i < 100; ++i) mapWindows->wheel(mapWindow(), i % 2 == 0 ? -120 : 120);
  services.clock->advance(1);
  EXPECT_EQ(debugLines().size(), 1u);
  EXPECT_EQ(windows->destroyed.size(), destroyed);
}

TEST_F(Map, TheWheelStepsTheZoomAndTheMiddleButtonResetsIt) {
  MapControl* m = openMap();
  arrive();
  mapWindows->wheel(mapWindow(), 120);
  EXPECT_EQ(m->zoom(), 110);
  EXPECT_EQ(control("d", "m")->width, "660");
  mapWindows->wheel(mapWindow(), -120);
  // The step is a tenth of the current zoom, so up and down do not cancel out: 100 goes to 110,
  // and 110 less 11 is 99.
  EXPECT_EQ(m->zoom(), 99);
  mapWindows->middleDown(mapWindow());
  EXPECT_EQ(m->zoom(), 100);
  EXPECT_EQ(control("d", "m")->width, "600");
  mapWindows->wheel(mapWindow(), -120);
  EXPECT_EQ(m->zoom(), 90);
  // The wheel changes the zoom and leaves the default, to which the middle button returns.
  EXPECT_EQ(m->defaultZoom(), 100);

  // A zoom from the server becomes the default as well, so the middle button goes back to 5
  // further down.
  serverLine("<mapInfo id='m' zoom='5'/>");
  mapWindows->wheel(mapWindow(), 120);
  // A tenth of 5 is less than one, yet a step up moves by at least 1.
  EXPECT_EQ(m->zoom(), 6);
  // Back from 6 the step truncates to nothing.
  mapWindows->wheel(mapWindow(), -120);
  EXPECT_EQ(m->zoom(), 6);
  mapWindows->middleDown(mapWindow());
  EXPECT_EQ(m->zoom(), 5);
  mapWindows->wheel(mapWindow(), -120);
  EXPECT_EQ(m->zoom(), 5);
  // A zoom step of 0 changes nothing.
  serverLine("<mapInfo id='m' zoomBy='0'/>");
  // With zoomBy 0 that smallest step up does not apply either.
  mapWindows->wheel(mapWindow(), 120);
  EXPECT_EQ(m->zoom(), 5);
}

TEST_F(Map, ALocationBeforeTheHotspotsIsAppliedWhenTheyArriveAndAnUnknownOneIsLogged) {
  MapControl* m = openMap();
  serverLine("<mapInfo id='m' pos='inn' icon='here.gif'/>");
  EXPECT_EQ(m->iconUrl(), "https://portal.test/images/tfcontent/here.gif");
  // A place name means nothing until the hotspot file is there, so the position stays at the
  // origin and the name waits.
  EXPECT_EQ(m->position(), (MapPoint{0, 0}));
  arrive();
  // The position is the middle of the inn's area.
  EXPECT_EQ(m->position(), (MapPoint{120, 60}));
  ASSERT_TRUE(downloads->complete(m->iconUrl(), "ICON", "image/gif"));
  EXPECT_TRUE(m->hasIcon());
  EXPECT_EQ(mapWindows->maps[mapWindow()].view.icon, (MapPoint{120, 60}));
  debugLines();
  serverLine("<mapInfo id='m' pos='nowhere'/>");
  EXPECT_TRUE(debugSaid("Invalid map location: nowhere"));
  EXPECT_EQ(m->position(), (MapPoint{120, 60}));
  // Asking for the same icon again fetches nothing.
  serverLine("<mapInfo id='m' icon='here.gif'/>");
  // complete() finds no waiting request for this address, which shows that none was made.
  EXPECT_FALSE(downloads->complete(m->iconUrl(), "ICON", "image/gif"));
}

TEST_F(Map, TheDebugOverlayCoversEveryZoomedHotspotWithAPictureFromAConfigurablePath) {
  MapControl* m = openMap();
  arrive();
  ::setenv("KESTRANE_MAP_DEBUG_PICTURE", "/tmp/overlay.jpg", 1);
  // The variable is read while this line is handled, so it can be unset straight after and the
  // view keeps the path.
  serverLine("<mapInfo id='m' debug='true' zoom='50'/>");
  ::unsetenv("KESTRANE_MAP_DEBUG_PICTURE");
  EXPECT_TRUE(m->debug());
  const MapView& view = mapWindows->maps[mapWindow()].view;
  EXPECT_EQ(view.debugPicture, "/tmp/overlay.jpg");
  ASSERT_EQ(view.debugAreas.size(), 3u);
  // The inn's area at half size: 100, 40, 140, 80 becomes 50, 20, 70, 40.
  EXPECT_EQ(view.debugAreas[1], (EdgeRect{50, 20, 70, 40}));
  serverLine("<mapInfo id='m' debug='false'/>");
  EXPECT_TRUE(mapWindows->maps[mapWindow()].view.debugAreas.empty());
  // Without the variable, the picture is looked for in the user's configuration folder.
  EXPECT_EQ(MapControl::debugPicturePath(),
            platform::Services::instance().userFolders().configFolder() + "map_debug.jpg");
}

TEST_F(Map, BadDownloadsAreOnlyLogged) {
  MapControl* m = openMap();
  ASSERT_TRUE(downloads->complete(kPicture, "<html>", "text/html"));
  EXPECT_TRUE(debugSaid("Unupported image type: text/html file: " + std::string(kPicture)));
  EXPECT_FALSE(m->hasPicture());
  // A refused picture leaves the loading element in place, since there is nothing to show instead.
  EXPECT_NE(m->loadingElement(), nullptr);
  ASSERT_TRUE(downloads->fail(kHotspots, "HTTP status 404"));
  // The log line gives a fixed reason and not the status text handed to fail().
  EXPECT_TRUE(debugSaid("Failed to get map file '" + std::string(kHotspots) + "' http request failed"));
  EXPECT_TRUE(m->hotspots().empty());
}

TEST_F(Map, DraggingScrollsTheDialogAndPausesTheTiles) {
  MapControl* m = openMap("width='900' height='600'");
  arrive();
  DynamicDialog* dialog = manager().findDialog("d");
  ASSERT_NE(dialog->horizontalBar(), nullptr);
  ASSERT_NE(dialog->verticalBar(), nullptr);
  // The drag is measured in screen coordinates from where the cursor was at the press, so it must
  // be set first. Moving from (500, 400) to (460, 380) pulls the map 40 left and 20 up, and the
  // bars advance by as much.
  windows->setCursorPosition({500, 400});
  EXPECT_EQ(mapWindows->press(mapWindow(), {250, 250}), WindowCursor::Dragging);
  // The capture keeps the moves coming to the map when the pointer leaves its window.
  EXPECT_TRUE(windows->hasCapture(mapWindow()));
  mapWindows->dragTo(mapWindow(), {460, 380});
  EXPECT_EQ(dialog->horizontalBar()->scroll.position, 40);
  EXPECT_EQ(dialog->verticalBar()->scroll.position, 20);
  EXPECT_EQ(dialog->horizontalPosition(), 40);
  serverLine("<mapInfo id='m' zoom='90'/>");
  // Longer than the 500 ms wait, yet no band is made while the drag lasts. The release lets the
  // tiles start after another wait.
  services.clock->advance(600);
  EXPECT_EQ(mapWindows->maps[mapWindow()].bandsMade, 0);
  mapWindows->leftUp(mapWindow());
  EXPECT_FALSE(windows->hasCapture(mapWindow()));
  EXPECT_FALSE(m->dragging());
  services.clock->advance(500);
  EXPECT_GT(mapWindows->maps[mapWindow()].bandsMade, 0);
}

TEST_F(Map, ALocationIsCentredInTheDialog) {
  MapControl* m = openMap("width='900' height='600'");
  arrive();
  serverLine("<mapInfo id='m' pos='lighthouse'/>");
  DynamicDialog* dialog = manager().findDialog("d");
  const EdgeRect view = windows->screenRect(dialog->clientWindow());
  const EdgeRect mapRect = windows->screenRect(m->window());
  // The lighthouse's centre (720, 520) comes to the middle of the view, as far as the bars go.
  EXPECT_EQ(mapRect.left + 720 - view.left, view.width() / 2);
  EXPECT_GT(dialog->verticalBar()->scroll.position, 0);
  // With centring off, a new location still moves the position, but the map's window stays where
  // it was.
  serverLine("<mapInfo id='m' center='false'/>");
  serverLine("<mapInfo id='m' pos='dock'/>");
  EXPECT_EQ(m->position(), (MapPoint{20, 20}));
  EXPECT_EQ(windows->screenRect(m->window()), mapRect);
}

TEST_F(Map, ConfigureAsksTheServerForTheMapControls) {
  openMap();
  skinWindows.menuAnswers = {MapControl::kMenuConfigure};
  mapWindows->rightUp(mapWindow(), {40, 50});
  EXPECT_EQ(skinWindows.lastMenu.items.size(), 2u);
  EXPECT_EQ(skinWindows.lastMenu.items[0].text, "Configure");
  EXPECT_EQ(skinWindows.lastMenu.items[1].text, "Close Window");
  // The menu's command goes out with the <c> mark, unlike the bare "_map dock" of a click on a
  // place.
  EXPECT_EQ(sent(), Lines{"<c>_map spawn_control"});
  EXPECT_NE(manager().findDialog("d"), nullptr);
}

TEST_F(Map, TheServerClosingTheDialogWhileItsMapsMenuIsUpEndsItAfterTheMenu) {
  openMap();
  MapControl* m = map();
  // Runs while the menu is up. It captures the pointer because map() looks the dialog up in the
  // manager and finds nothing once it has been closed.
  skinWindows.onMenu = [this, m] {
    serverLine("<closeDialog id='d'/>");
    // Gone from the manager, but the map and its window are still there for the menu's answer.
    EXPECT_EQ(manager().findDialog("d"), nullptr);
    EXPECT_EQ(map(), nullptr);
    EXPECT_TRUE(windows->exists(m->window()));
  };
  skinWindows.menuAnswers = {MapControl::kMenuConfigure};
  mapWindows->rightUp(control("d", "m")->window, {40, 50});
  // The closed dialog is held in a list of its own until the menu's handler has returned, and a
  // later turn of the clock destroys it.
  EXPECT_EQ(manager().closingDialogs(), 1u);
  services.clock->advance(100);
  EXPECT_EQ(manager().closingDialogs(), 0u);
}

TEST_F(Map, CloseWindowClosesADialogAfterTheMenuAndOnlyHidesAResidentOne) {
  openMap();
  skinWindows.menuAnswers = {MapControl::kMenuCloseWindow};
  mapWindows->rightUp(mapWindow(), {40, 50});
  // The server is told at once, while the dialog itself is destroyed on a later turn.
  EXPECT_EQ(sent(), Lines{"<c>_dbclose d"});
  // Still there while the menu's handler runs; gone after.
  EXPECT_NE(manager().findDialog("d"), nullptr);
  services.clock->advance(5);
  EXPECT_EQ(manager().findDialog("d"), nullptr);

  openMap("width='300' height='200'", " resident='true'");
  DynamicDialog* dialog = manager().findDialog("d");
  dialog->setVisible(true);
  // Drops the lines sent so far, among them any from opening the dialog, so the check at the end
  // covers this menu alone.
  sent();
  skinWindows.menuAnswers = {MapControl::kMenuCloseWindow};
  mapWindows->rightUp(mapWindow(), {40, 50});
  services.clock->advance(5);
  // The same object must still be there: a resident dialog is hidden and keeps its contents, and
  // the server gets no close line.
  ASSERT_EQ(manager().findDialog("d"), dialog);
  EXPECT_FALSE(dialog->isVisibleSetting());
  for (const std::string& line : sent()) EXPECT_EQ(line.find("_dbclose"), std::string::npos) << line;
}

}  // namespace
}  // namespace kestrane::test
