// Where a frame spanning its row from the float area's left edge starts beside the frames standing
// at that edge.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "kestrane/link/windows/RowStart.h"
#include "tests/kestrane/link/windows/BuiltInFloatArea.h"

namespace kestrane {

namespace {

struct RowCase {
  const char* name;
  std::vector<RowFrame> frames;
  std::vector<EdgeRect> placed;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

using built_in_area::kRoomRow;
using built_in_area::kStory;
// The map's built-in place at the top left of the area.
constexpr EdgeRect kMap{212, 0, 746, 195};

class RowStart : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowStart, ASpanningFrameStartsRightOfTheFramesAtItsLeftEdge) {
  const RowCase& c = GetParam();
  EXPECT_EQ(startRowsBesideLeftFrames(c.frames), c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowStart,
    ::testing::Values(
        RowCase{"TheRoomStartsRightOfTheMap",
                {{kRoomRow, true}, {kMap, false}, {kStory, true}},
                {{746, 0, 1388, 195}, kMap, kStory}},
        // The story shares only a border's height with the map: it keeps its width.
        RowCase{"AFrameSharingABorderOnlyStays", {{kStory, true}, {kMap, false}}, {kStory, kMap}},
        // Two frames stacked at the edge: the row starts right of the wider.
        RowCase{"TheWidestAtTheEdgeCounts",
                {{kRoomRow, true}, {{212, 0, 500, 100}, false}, {{212, 90, 700, 195}, false}},
                {{700, 0, 1388, 195}, {212, 0, 500, 100}, {212, 90, 700, 195}}},
        // A frame away from the edge, or one that would leave a sliver, is covered as placed.
        RowCase{"AFrameAwayFromTheEdgeLeavesTheRow",
                {{kRoomRow, true}, {{600, 0, 1000, 195}, false}},
                {kRoomRow, {600, 0, 1000, 195}}},
        RowCase{"ASliverIsNotLeft", {{kRoomRow, true}, {{212, 0, 1300, 195}, false}}, {kRoomRow, {212, 0, 1300, 195}}},
        // Two spanning frames in one row never push each other.
        RowCase{"SpanningFramesLeaveEachOther",
                {{kRoomRow, true}, {{212, 0, 1388, 120}, true}},
                {kRoomRow, {212, 0, 1388, 120}}},
        RowCase{"AFrameBelowTheRowLeavesIt",
                {{kRoomRow, true}, {{212, 400, 746, 600}, false}},
                {kRoomRow, {212, 400, 746, 600}}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane
