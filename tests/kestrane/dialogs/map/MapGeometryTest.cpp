/*
 * Checks the map's arithmetic on literal numbers, with no window open: which hotspot a point hits,
 * how the wheel and the zoom change sizes, and how a picture is cut into tiles and drawn in bands.
 * The tile plans are compared with a slow reference that runs the fitting loops one unit at a
 * time. The schedule is driven as a caller would, asking for a step and then reporting how many
 * bands that tile has.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kestrane/dialogs/map/MapGeometry.h"
#include "kestrane/dialogs/map/MapTiles.h"

namespace kestrane {
namespace {

TEST(MapGeometry, RoundsUpToMultiples) {
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {{0, 0}, {1, 6}, {6, 6}, {7, 12}, {601, 606}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(roundUpToMultiple(value, 6), rounded) << value;
}

TEST(MapGeometry, HitsOnlyStrictlyInsideTheZoomedRectangle) {
  MapHotspot spot;
  spot.left = spot.top = 10;
  spot.right = spot.bottom = 30;
  spot.target = "a";
  MapHotspot circle = spot;
  circle.shape = MapHotspot::kOtherShape;
  // The circle has the same rectangle and stands first, so a hit must pass over it and return the
  // second element.
  const std::vector<MapHotspot> spots = {circle, spot};
  struct Case {
    int zoom, x, y;
    bool hit;
  };
  // Zoom 50 turns the edges 10 and 30 into 5 and 15, so 6 and 14 hit while 5 and 15 miss. Zoom 200
  // makes them 20 and 60.
  for (const Case& c : {Case{100, 20, 20, true}, Case{100, 10, 20, false}, Case{100, 29, 29, true},
                        Case{100, 30, 20, false}, Case{50, 6, 6, true}, Case{50, 5, 10, false}, Case{50, 14, 14, true},
                        Case{50, 15, 10, false}, Case{200, 21, 59, true}}) {
    const MapHotspot* hit = hotspotAt(spots, c.zoom, c.x, c.y);
    EXPECT_EQ(hit, c.hit ? &spots[1] : nullptr) << c.zoom << " " << c.x << "," << c.y;
  }
}

TEST(MapGeometry, WheelStepsTheZoomByItsShare) {
  struct Case {
    int zoom, step, delta;
    std::optional<int> next;
  };
  // The step is a percentage of the current zoom, so 110 goes down by 11 to 99. From 5, a tenth up
  // is 5.5 and gives 6, but a tenth down is 4.5 and gives no new zoom. A delta of 240 moves by
  // half the step.
  for (const Case& c :
       {Case{100, 10, 120, 110}, Case{100, 10, -120, 90}, Case{110, 10, -120, 99}, Case{5, 10, 120, 6},
        Case{5, 10, -120, std::nullopt}, Case{100, 0, 120, std::nullopt}, Case{100, 10, 0, std::nullopt},
        Case{100, 10, 240, 105}, Case{2147483647, 10, 120, std::nullopt}}) {
    EXPECT_EQ(wheelZoom(c.zoom, c.step, c.delta), c.next) << c.zoom << " " << c.step << " " << c.delta;
  }
}

TEST(MapGeometry, ControlSizeIsTheZoomedPictureInMultiplesOfSixOrNothing) {
  EXPECT_EQ(mapControlSize({601, 400}, 100), (MapSize{606, 402}));
  // The zoomed size is cut to whole pixels before it is rounded up: 300.5 becomes 300, already a
  // multiple of six. Rounding 601 to 606 first would end at 306.
  EXPECT_EQ(mapControlSize({601, 400}, 50), (MapSize{300, 204}));
  // At least a hundredth of the picture.
  EXPECT_EQ(mapControlSize({1000, 1000}, 1), (MapSize{12, 12}));
  EXPECT_EQ(mapControlSize({90000, 600}, 1), (MapSize{900, 6}));
  EXPECT_EQ(mapControlSize({601, 400}, 0), std::nullopt);
  EXPECT_EQ(mapControlSize({601, 400}, -5), std::nullopt);
  // Computed in 64 bits: a size no window can have is no size.
  EXPECT_EQ(mapControlSize({4000, 4000}, 2147483647), std::nullopt);
  EXPECT_EQ(mapControlSize({4000, 4000}, 900), std::nullopt);
  // 32000 rounds up to 32004 and is still a size, while the 36000 of zoom 900 is refused.
  EXPECT_EQ(mapControlSize({4000, 4000}, 800), (MapSize{32004, 32004}));
}

TEST(MapGeometry, CentresAHotspotAndItsPointInTheView) {
  MapHotspot spot;
  spot.left = 10;
  spot.top = 11;
  spot.right = 21;
  spot.bottom = 20;
  // Both middles are 15.5 and lose their half.
  EXPECT_EQ(hotspotCentre(spot), (MapPoint{15, 15}));
  // Map at screen x 60 scrolled by 40, view from 100 wide 200: the point 300 comes to 100 + 100.
  EXPECT_EQ(centringScrollPosition(60, 100, 200, 300, 40), 200);
}

// The fitted tiles by brute force, as the loops of the definition run them.
TilePlan bruteForce(MapSize picture, int zoom, MapSize control) {
  // The zoom must be at least 1, or the growing loops would never end. Width 1000 at zoom 1 in a
  // control of 12 starts at 167, which zooms to 1 and leaves 6 pixels over, so the source grows to
  // 200 and the target to 2.
  std::int64_t tw = roundUpToMultiple(picture.width, 6) / 6;
  std::int64_t th = roundUpToMultiple(picture.height, 6) / 6;
  std::int64_t cx = 0;
  std::int64_t cy = 0;
  while (control.width - 6 * (zoom * tw / 100 + cx) < 0) --cx;
  while (control.height - 6 * (zoom * th / 100 + cy) < 0) --cy;
  while (control.width - 6 * (zoom * tw / 100 + cx) >= 6) ++tw;
  while (control.height - 6 * (zoom * th / 100 + cy) >= 6) ++th;
  TilePlan plan;
  plan.source = {0, 0, static_cast<int>(tw), static_cast<int>(th)};
  plan.target = {static_cast<int>(zoom * tw / 100 + cx), static_cast<int>(zoom * th / 100 + cy)};
  return plan;
}

TEST(MapTiles, FitSixTilesToTheControlAsTheLoopsWould) {
  struct Case {
    MapSize picture;
    int zoom;
    MapSize control;
  };
  for (const Case& c :
       {Case{{601, 400}, 100, {606, 402}}, Case{{601, 400}, 50, {300, 204}}, Case{{601, 400}, 100, {300, 200}},
        Case{{4000, 4000}, 200, {8000, 8000}}, Case{{1000, 10}, 1, {12, 6}}, Case{{1000, 1000}, 137, {1374, 1374}},
        Case{{500, 500}, 3, {900, 900}}}) {
    const std::optional<TilePlan> plan = planTile(c.picture, c.zoom, c.control, 0, 0);
    const TilePlan expected = bruteForce(c.picture, c.zoom, c.control);
    ASSERT_TRUE(plan) << c.zoom;
    EXPECT_EQ(plan->source, expected.source) << c.zoom;
    EXPECT_EQ(plan->target, expected.target) << c.zoom;
    // Less than one pixel for each of the six tiles may stay uncovered.
    EXPECT_LT(c.control.width - 6 * plan->target.width, 6) << c.zoom;
  }
}

TEST(MapTiles, APicture601WideStartsWithTiles101Wide) {
  const std::optional<TilePlan> plan = planTile({601, 400}, 100, {606, 402}, 2, 3);
  ASSERT_TRUE(plan);
  // The row comes before the column in the call: column 3 starts at 3 * 101 = 303 and row 2 at 2 *
  // 67 = 134.
  EXPECT_EQ(plan->source, (EdgeRect{303, 134, 404, 201}));
  EXPECT_EQ(plan->target, (MapSize{101, 67}));
}

TEST(MapTiles, NoPlanForAZoomBelowOneOrAnEmptyPicture) {
  EXPECT_FALSE(planTile({601, 400}, 0, {606, 402}, 0, 0));
  EXPECT_FALSE(planTile({0, 400}, 100, {606, 402}, 0, 0));
  EXPECT_FALSE(planTile({601, 400}, 100, {-6, 402}, 0, 0));
}

TEST(MapTiles, ScheduleRunsRowsLeftToRightBandByBand) {
  TileSchedule schedule;
  std::vector<int> order;
  int steps = 0;
  while (auto step = schedule.next()) {
    if (step->band == 0) order.push_back(step->tile);
    // Tile 0 is said to have three bands and the other 35 one each, which makes the two extra
    // steps counted below.
    schedule.advance(step->tile == 0 ? 3 : 1);
    ++steps;
  }
  EXPECT_EQ(steps, 36 + 2);
  ASSERT_EQ(order.size(), 36u);
  // Tiles are numbered down the columns, so going right along a row adds 6 and the second row
  // starts with tile 1.
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 3)), (std::vector<int>{0, 6, 12}));
  EXPECT_EQ(order[6], 1);
  EXPECT_TRUE(schedule.allDone());
  EXPECT_TRUE(schedule.tileDone(35));
  schedule.restart();
  EXPECT_FALSE(schedule.tileDone(0));
  EXPECT_EQ(schedule.next()->tile, 0);
}

TEST(MapTiles, BandsKeepEachTickSmall) {
  const std::optional<TilePlan> plan = planTile({4000, 4000}, 200, {8004, 8004}, 0, 0);
  ASSERT_TRUE(plan);
  EXPECT_LE(std::int64_t{plan->bandRows} * plan->target.width, kTileBandPixels);
  // The bands together must reach the tile's full height, or its bottom rows would stay undrawn.
  EXPECT_GE(std::int64_t{plan->bands()} * plan->bandRows, plan->target.height);
}

}  // namespace
}  // namespace kestrane
