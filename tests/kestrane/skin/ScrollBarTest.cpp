/*
 * Tests the scroll bar from its geometry up to its events. The first test calls
 * ScrollBarLayout::compute directly; the others load a small skin, bind its form as window 1 and
 * find the bar in it, so bind has to come before find. Mouse input on the bar becomes scroll
 * requests to the listener, and the owner answers with setScrollState, which moves the thumb and
 * asks for a paint if the change shows.
 */
#include "tests/kestrane/skin/EngineFixture.h"

namespace kestrane::skin {
namespace {

using testing::FakeWindowSystem;
using testing::parseSkin;
using testing::RecordingListener;

TEST(ScrollBarLayout, PartsAndThumbFollowTheRange) {
  // Minimum 0, maximum 99 inclusive, page 10, position 0. The track is 50 - 2 * 10 = 30 px and the
  // thumb 30 * 10 / 100 = 3 px before the minimum of 8 applies.
  ScrollState s{0, 99, 10, 0};
  auto l = ScrollBarLayout::compute({10, 50}, true, 10, 8, s);
  EXPECT_EQ(l.up, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(l.down, (Rect{0, 40, 10, 10}));
  EXPECT_EQ(l.track, (Rect{0, 10, 10, 30}));
  EXPECT_EQ(l.thumb, (Rect{0, 10, 10, 8}));  // 3 px by the range, raised to the minimum
  // 90 is the last position, 99 - 10 + 1. The thumb can travel 30 - 8 = 22 px, so its top lands at
  // 10 + 22 = 32.
  s.position = 90;
  EXPECT_EQ(ScrollBarLayout::compute({10, 50}, true, 10, 8, s).thumb, (Rect{0, 32, 10, 8}));
  s.position = 5000;  // out of range: kept at the end
  EXPECT_EQ(ScrollBarLayout::compute({10, 50}, true, 10, 8, s).thumb, (Rect{0, 32, 10, 8}));
  // Everything fits: no thumb. Too short for both arrows: they share the length.
  EXPECT_TRUE(ScrollBarLayout::compute({10, 50}, true, 10, 8, {0, 5, 10, 0}).thumb.empty());
  auto tiny = ScrollBarLayout::compute({10, 12}, true, 10, 8, s);
  EXPECT_EQ(tiny.up, (Rect{0, 0, 10, 6}));
  EXPECT_EQ(tiny.down, (Rect{0, 6, 10, 6}));
  // Horizontal.
  auto h = ScrollBarLayout::compute({60, 12}, false, 12, 8, {0, 99, 50, 49});
  EXPECT_EQ(h.up, (Rect{0, 0, 12, 12}));
  EXPECT_EQ(h.down, (Rect{48, 0, 12, 12}));
  EXPECT_EQ(h.partAt({30, 5}), ScrollPart::Thumb);
  EXPECT_EQ(h.partAt({13, 5}), ScrollPart::PageUp);
  // Degenerate ranges never divide by zero.
  for (ScrollState bad : {ScrollState{5, 5, 0, 5}, ScrollState{10, 0, 3, 2}, ScrollState{0, 10, -4, 3}}) {
    // No value is expected here: the zero page, the reversed range and the negative page only have
    // to get through compute and positionForThumbAt.
    auto d = ScrollBarLayout::compute({10, 50}, true, 10, 8, bad);
    (void)d.positionForThumbAt(20, bad);
  }
}

TEST(ScrollBar, ArrowsTrackAndThumbAskTheOwnerToScroll) {
  FakeWindowSystem windows;
  Engine engine(&windows);
  RecordingListener listener;
  engine.setEventListener(&listener);
  engine.use(parseSkin(
      R"(<skin><form name="F" size="10,50"><scrollbar name="Bar" size="10,50" thumb-min="8"/></form></skin>)"));
  engine.bind(1, "F");
  Object& bar = *engine.instanceOf(1)->find("Bar");
  bar.setScrollState({0, 99, 10, 0});

  engine.mouseDown(1, button::kLeft, {5, 5});
  engine.mouseUp(1, button::kLeft, {5, 5});
  engine.mouseDown(1, button::kLeft, {5, 45});
  engine.mouseUp(1, button::kLeft, {5, 45});
  engine.mouseDown(1, button::kLeft, {5, 30});
  engine.mouseUp(1, button::kLeft, {5, 30});
  engine.mouseDown(1, button::kLeft, {5, 12});  // thumb, grabbed 2 px below its top
  // The thumb top goes to 23 - 2 = 21, 11 px into a travel of 22: half of the 90 positions, 45.
  // That holds only because the earlier presses left the position at 0.
  engine.mouseMove(1, {5, 23});
  bar.setScrollState({0, 99, 10, 45});
  engine.mouseUp(1, button::kLeft, {5, 23});
  EXPECT_EQ(
      listener.events,
      (std::vector<std::string>{
          "down Bar 1 5,5", "scroll Bar 0 0", "scroll Bar 6 0", "up Bar 1 5,5",    "click Bar",       "down Bar 1 5,45",
          "scroll Bar 1 0", "scroll Bar 6 0", "up Bar 1 5,45",  "click Bar",       "down Bar 1 5,30", "scroll Bar 3 0",
          "scroll Bar 6 0", "up Bar 1 5,30",  "click Bar",      "down Bar 1 5,12", "scroll Bar 4 45", "scroll Bar 5 45",
          "scroll Bar 6 0", "up Bar 1 5,23",  "click Bar",
      }));
}

// A text window sets its bar's range for every line it takes: only a change that shows asks the
// window side for a paint.
TEST(ScrollBar, RepaintsOnlyWhenItsThumbMovesAndItShows) {
  struct Case {
    const char* what;
    ScrollState before, after;
    bool hidden;
    bool repaints;
  };
  // The first case stays at its end, 99900 and then 99920, with the thumb at the minimum height,
  // so its rectangle is the same before and after.
  const Case cases[] = {
      {"a line more in a long text", {0, 99999, 100, 99900}, {0, 100019, 100, 99920}, false, false},
      {"the thumb moves a pixel", {0, 99, 10, 0}, {0, 99, 10, 45}, false, true},
      {"the text comes to fit the page", {0, 99, 10, 0}, {0, 5, 10, 0}, false, true},
      {"a text that still fits", {0, 5, 10, 0}, {0, 6, 10, 0}, false, false},
      {"the thumb moves on a hidden bar", {0, 99, 10, 0}, {0, 99, 10, 45}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeWindowSystem windows;
    Engine engine(&windows);
    engine.use(parseSkin(
        R"(<skin><form name="F" size="10,50"><scrollbar name="Bar" size="10,50" thumb-min="8"/></form></skin>)"));
    engine.bind(1, "F");
    Object& bar = *engine.instanceOf(1)->find("Bar");
    bar.setScrollState(c.before);
    if (c.hidden) bar.setVisible(false);
    // Drops the paints the setup asked for, so the count below belongs to the last setScrollState
    // alone.
    windows.invalidated.clear();
    bar.setScrollState(c.after);
    EXPECT_EQ(bar.scrollState(), c.after);
    EXPECT_EQ(windows.invalidated.size(), c.repaints ? 1U : 0U);
  }
}

TEST(ScrollBar, PartLooksFollowHoverAndPress) {
  Engine engine;
  engine.use(parseSkin(R"(<skin><form name="F" size="10,50">
    <scrollbar name="Bar" size="10,50" fill="#111">
      <part name="up" fill="#222"><look when="hover" fill="#333"/><look when="pressed" fill="#444"/></part>
    </scrollbar></form></skin>)"));
  engine.bind(1, "F");
  Object& bar = *engine.instanceOf(1)->find("Bar");
  auto up = [&] { return bar.partAppearance(ScrollPart::Up).fill.from.r; };
  EXPECT_EQ(up(), 0x22);
  EXPECT_EQ(bar.partAppearance(ScrollPart::Thumb).fill.from.r, 0x11);  // parts not given look like the bar
  engine.mouseMove(1, {5, 5});
  EXPECT_EQ(up(), 0x33);
  // Still on the bar but off the arrow: hover belongs to the part, not the whole bar.
  engine.mouseMove(1, {5, 25});
  EXPECT_EQ(up(), 0x22);
  engine.mouseDown(1, button::kLeft, {5, 5});
  EXPECT_EQ(up(), 0x44);
  // The pointer is still over the arrow, so it falls back to hover, not to its plain look.
  engine.mouseUp(1, button::kLeft, {5, 5});
  EXPECT_EQ(up(), 0x33);
}

}  // namespace
}  // namespace kestrane::skin
