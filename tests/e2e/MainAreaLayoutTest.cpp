// The windows of the main window's middle as a new player of the demo world first sees them, under
// the window manager: the Room window fills its row between the panels, at a small size and
// maximized.
#include <sstream>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

// A frame's own border may stand a pixel or two off its neighbour's.
constexpr int kGapSlack = 4;

const ReportedWindow* roomFrame(const ReportedWindows& r) { return r.window("FloatWin", "Room"); }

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

  // The report once the Room window's row has no empty block, or the last one read.
  std::optional<ReportedWindows> roomRowSettled(std::string& faults) {
    faults = "no window report";
    return reportWhen([&](const ReportedWindows& r) { return (faults = roomRowFaults(r)).empty(); });
  }

  unsigned long main = 0;
};

TEST_F(MainAreaLayout, TheRoomWindowFillsItsRowBetweenThePanelsSmallAndMaximized) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The program maximizes its window as it starts: a request before that would be undone.
  const auto maximized = [&](const ReportedWindows&) { return x.maximized(main); };
  reportWhen(maximized, kPatience);
  ASSERT_TRUE(x.maximized(main)) << "the main window did not start maximized";
  const ScreenBox work = x.workArea();
  struct Step {
    const char* name;
    bool maximize;
  };
  for (const Step step : {Step{"900x560", false}, Step{"maximized", true}}) {
    if (step.maximize) {
      x.requestMaximize(main, true);
    } else {
      // The window manager takes a size only once the window is restored.
      x.requestMaximize(main, false);
      reportWhen([&](const ReportedWindows& r) { return !maximized(r); }, kPatience);
      ASSERT_FALSE(x.maximized(main)) << "the main window stayed maximized";
      // The program puts its restored window back where it was, which may come after a request:
      // asked again until it holds.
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
    std::string faults;
    roomRowSettled(faults);
    screenshot(std::string("main-area-room-") + step.name);
    EXPECT_EQ(faults, "") << "at " << step.name << ", the client area " << toString(x.box(main));
  }
}

}  // namespace
}  // namespace kestrane::e2e
