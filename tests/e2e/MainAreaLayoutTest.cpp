// The windows of the main window's middle as a new player of the demo world first sees them, under
// the window manager: the Room window fills its row between the panels, at a small size and
// maximized, and a window pulled out onto the desktop lends its place to its neighbour until it
// comes back.
#include <optional>
#include <sstream>
#include <utility>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

// A frame's own border may stand a pixel or two off its neighbour's.
constexpr int kGapSlack = 4;

const ReportedWindow* roomFrame(const ReportedWindows& r) { return r.window("FloatWin", "Room"); }
const ReportedWindow* storyFrame(const ReportedWindows& r) { return r.window("FloatWin", "Story"); }

// The part of the float area between the open panels, on the screen.
ScreenBox betweenPanels(const ReportedWindows& r) {
  const ReportedWindow* area = r.window("FloatArea");
  const ReportedWindow* left = r.window("LeftPanel");
  const ReportedWindow* right = r.window("RightPanel");
  if (area == nullptr) return {};
  const int from = left != nullptr && left->shown ? left->rect.right() : area->rect.x;
  const int to = right != nullptr && right->shown ? right->rect.x : area->rect.right();
  return {from, area->rect.y, to - from, area->rect.height};
}

// What is wrong with the Room window's row; empty when it spans the area between the panels.
std::string roomRowFaults(const ReportedWindows& r) {
  const ReportedWindow* room = roomFrame(r);
  if (room == nullptr || !room->shown) return "the Room window is not shown";
  const ScreenBox between = betweenPanels(r);
  std::ostringstream faults;
  if (room->rect.x - between.x > kGapSlack)
    faults << "an empty block of " << room->rect.x - between.x << " px lies left of the Room window ("
           << toString(room->rect) << ") in the area between the panels (" << toString(between) << "); ";
  if (between.right() - room->rect.right() > kGapSlack)
    faults << "an empty block of " << between.right() - room->rect.right() << " px lies right of the Room window ("
           << toString(room->rect) << ") in the area between the panels (" << toString(between) << "); ";
  return faults.str();
}

class MainAreaLayout : public EndToEnd {
 protected:
  // The demo world as a new player starts it, until the Room window has settled.
  void start() {
    const int port = startServer("tools/game-server/demo/saltmere.scn");
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    const auto window = x.waitForWindow("Saltmere Harbour", kPatience);
    ASSERT_TRUE(window.has_value()) << serverErrors() << clientErrors();
    main = *window;
    ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
    ASSERT_TRUE(steadyReport(roomFrame).has_value()) << clientErrors();
  }

  // Restores the maximized main window and sizes it to 900 by 560.
  void restoreSmall() {
    // The window manager takes a size only once the window is restored.
    x.requestMaximize(main, false);
    reportWhen([&](const ReportedWindows&) { return !x.maximized(main); }, kPatience);
    ASSERT_FALSE(x.maximized(main)) << "the main window stayed maximized";
    // The window manager may still be restoring the window when the request comes: asked again
    // until it holds.
    const ScreenBox work = x.workArea();
    const ScreenBox small{work.x + 40, work.y + 30, 900, 560};
    reportWhen(
        [&](const ReportedWindows&) {
          if (x.box(main).width == small.width) return true;
          x.requestMoveResize(main, small);
          return false;
        },
        kPatience);
    ASSERT_EQ(x.box(main).width, 900) << toString(x.box(main));
  }

  // The report once the Room window's row has no empty block, or the last one read.
  std::optional<ReportedWindows> roomRowSettled(std::string& faults) {
    faults = "no window report";
    return reportWhen([&](const ReportedWindows& r) { return (faults = roomRowFaults(r)).empty(); });
  }

  // Clicks the Windows panel's "float on the desktop" box of the window with that title.
  void toggleDetached(const ReportedWindows& r, const std::string& title) {
    // Other windows carry the title too (the frame on the desktop, one going away as the window
    // moves between its hosts): the row is the label that has boxes beside it.
    const ReportedWindow* last = nullptr;
    for (const ReportedWindow& row : r.entries()) {
      if (row.object || row.name != "panel" || row.label != title || !row.shown) continue;
      // The row's boxes, left to right: shown, logged, on the desktop.
      for (const ReportedWindow& w : r.entries())
        if (!w.object && w.name == "check" && w.parent == row.parent && w.rect.y == row.rect.y &&
            (last == nullptr || w.rect.x > last->rect.x))
          last = &w;
      if (last != nullptr) break;
    }
    ASSERT_NE(last, nullptr) << "the Windows panel has no row of boxes for " << title << "\n" << r.text();
    click(centreX(last->rect), centreY(last->rect));
  }

  unsigned long main = 0;
};

TEST_F(MainAreaLayout, TheRoomWindowFillsItsRowBetweenThePanelsSmallAndMaximized) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The program maximizes its window as it starts: a request before that would be undone.
  const auto maximized = [&](const ReportedWindows&) { return x.maximized(main); };
  reportWhen(maximized, kPatience);
  ASSERT_TRUE(x.maximized(main)) << "the main window did not start maximized";
  struct Step {
    const char* name;
    bool maximize;
  };
  for (const Step step : {Step{"900x560", false}, Step{"maximized", true}}) {
    if (step.maximize) {
      x.requestMaximize(main, true);
    } else {
      ASSERT_NO_FATAL_FAILURE(restoreSmall());
    }
    std::string faults;
    roomRowSettled(faults);
    screenshot(std::string("main-area-room-") + step.name);
    EXPECT_EQ(faults, "") << "at " << step.name << ", the client area " << toString(x.box(main));
  }
}

// The status bar's place label (its last control) and the bar's slot; none while not shown.
std::optional<std::pair<ScreenBox, ScreenBox>> placeLabelAndSlot(const ReportedWindows& r) {
  const ReportedWindow* slot = r.object("StatBar");
  if (slot == nullptr || !slot->shown) return std::nullopt;
  const ReportedWindow* place = nullptr;
  for (const ReportedWindow& w : r.entries()) {
    if (w.object || w.name != "Label" || !w.shown || w.rect.y < slot->rect.y || w.rect.y >= slot->rect.bottom())
      continue;
    if (place == nullptr || w.rect.x > place->rect.x) place = &w;
  }
  if (place == nullptr) return std::nullopt;
  return std::make_pair(place->rect, slot->rect);
}

TEST_F(MainAreaLayout, TheStatusBarShowsThePlaceWholeInASmallWindow) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The program maximizes its window as it starts: a request before that would be undone.
  reportWhen([&](const ReportedWindows&) { return x.maximized(main); }, kPatience);
  ASSERT_NO_FATAL_FAILURE(restoreSmall());
  // The demo's bar (a label of 90 pixels, the tide's bar of 160, the place's label of 260) is wider
  // than its slot at this size, once the program has laid the window out for it; the place's label
  // gives up the room it shows nothing in rather than running off under the compass.
  constexpr int kDemoBar = 90 + 2 + 160 + 2 + 260;
  const auto narrow = [](const ReportedWindows& r) {
    const auto found = placeLabelAndSlot(r);
    return found && found->second.width < kDemoBar;
  };
  ASSERT_TRUE(reportWhen(narrow, kPatience).has_value());
  const auto inside = [](const ReportedWindows& r) {
    const auto found = placeLabelAndSlot(r);
    return found && found->first.right() <= found->second.right();
  };
  const auto r = reportWhen(inside);
  ASSERT_TRUE(r.has_value());
  screenshot("main-area-status-bar-900");
  const auto found = placeLabelAndSlot(*r);
  ASSERT_TRUE(found.has_value()) << r->text();
  EXPECT_LE(found->first.right(), found->second.right())
      << "the place's label " << toString(found->first) << " runs past the status bar " << toString(found->second);
  x.requestClose(main);
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
}

TEST_F(MainAreaLayout, ADetachedWindowLendsItsPlaceToItsNeighbourUntilItComesBack) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto before = steadyReport(storyFrame);
  ASSERT_TRUE(before.has_value()) << clientErrors();
  const ScreenBox room = roomFrame(*before)->rect;
  const ScreenBox story = storyFrame(*before)->rect;
  ASSERT_LT(room.y, story.y) << "the Room window " << toString(room) << " is not above the story " << toString(story);

  // On the desktop, the Room window leaves the main window; the story below it grows up over its
  // place, keeping its own width.
  ASSERT_NO_FATAL_FAILURE(toggleDetached(*before, "Room"));
  const auto grown = reportWhen([&](const ReportedWindows& r) {
    const ReportedWindow* s = storyFrame(r);
    return s != nullptr && s->shown && s->rect.y <= room.y + kGapSlack;
  });
  ASSERT_TRUE(grown.has_value());
  screenshot("main-area-room-detached");
  const ReportedWindow* roomAway = roomFrame(*grown);
  ASSERT_NE(roomAway, nullptr) << grown->text();
  EXPECT_TRUE(roomAway->shown && grown->topLevelOf(*roomAway) != grown->topLevelOf(*storyFrame(*grown)))
      << "the Room window did not go onto the desktop:\n"
      << grown->text();
  const ScreenBox storyGrown = storyFrame(*grown)->rect;
  EXPECT_LE(storyGrown.y, room.y + kGapSlack)
      << "the story " << toString(storyGrown) << " did not grow over the Room window's place " << toString(room);
  EXPECT_EQ(storyGrown.x, story.x);
  EXPECT_EQ(storyGrown.width, story.width);
  EXPECT_EQ(storyGrown.bottom(), story.bottom());

  // On the desktop the window manager sizes it, as any window of its own.
  const auto shell = x.findWindow("Room");
  ASSERT_TRUE(shell.has_value()) << "no window of the desktop is titled Room";
  const ScreenBox away = x.box(*shell);
  const ScreenBox resized{away.x, away.y, away.width - 200, away.height + 100};
  x.requestMoveResize(*shell, resized);
  EXPECT_TRUE(reportWhen([&](const ReportedWindows&) { return x.box(*shell) == resized; }).has_value())
      << "the window manager could not size the detached Room window from " << toString(away) << " to "
      << toString(resized) << ": it stayed " << toString(x.box(*shell));

  // Back in the main window, each has its place as before.
  ASSERT_NO_FATAL_FAILURE(toggleDetached(*grown, "Room"));
  const auto back = reportWhen([&](const ReportedWindows& r) {
    const ReportedWindow* s = storyFrame(r);
    const ReportedWindow* rm = roomFrame(r);
    return s != nullptr && rm != nullptr && rm->shown && s->rect == story && rm->rect == room;
  });
  ASSERT_TRUE(back.has_value());
  screenshot("main-area-room-attached");
  EXPECT_EQ(toString(roomFrame(*back)->rect), toString(room)) << "the Room window did not come back to its place";
  EXPECT_EQ(toString(storyFrame(*back)->rect), toString(story)) << "the story did not give the place back";

  // Away again as the program ends: it ends in order.
  ASSERT_NO_FATAL_FAILURE(toggleDetached(*back, "Room"));
  ASSERT_TRUE(reportWhen([&](const ReportedWindows& r) {
                const ReportedWindow* s = storyFrame(r);
                return s != nullptr && s->rect.y <= room.y + kGapSlack;
              }).has_value());
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
