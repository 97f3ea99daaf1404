// Who takes the place a detached window leaves in the float area.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "kestrane/link/windows/LentPlace.h"
#include "tests/kestrane/link/windows/BuiltInFloatArea.h"

namespace kestrane {

void PrintTo(const EdgeRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

struct LendCase {
  const char* name;
  EdgeRect place;
  std::vector<EdgeRect> frames;
  std::vector<EdgeRect> grown;
};

void PrintTo(const LendCase& c, std::ostream* out) { *out << c.name; }

using built_in_area::kRoomRow;
using built_in_area::kStory;

class LentPlace : public ::testing::TestWithParam<LendCase> {};

TEST_P(LentPlace, TheFramesBorderingThePlaceAlongOneWholeSideGrowOverIt) {
  const LendCase& c = GetParam();
  EXPECT_EQ(growOverPlace(c.place, c.frames), c.grown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LentPlace,
    ::testing::Values(
        LendCase{"TheStoryBelowTheRoomRowGrowsUp", kRoomRow, {kStory}, {{212, 0, 1388, 791}}},
        LendCase{"TheRoomRowAboveTheStoryGrowsDown", kStory, {kRoomRow}, {{212, 0, 1388, 791}}},
        // Two windows side by side under the place each take their own part of it.
        LendCase{"TwoFramesSideBySideBelowBothGrow",
                 kRoomRow,
                 {{212, 195, 800, 791}, {800, 195, 1388, 791}},
                 {{212, 0, 800, 791}, {800, 0, 1388, 791}}},
        // The story spans the map's column too: grown up, it would cover the map; the map beside
        // the place takes it instead.
        LendCase{"AFrameReachingPastThePlaceLeavesItToTheRow",
                 {752, 0, 1388, 195},
                 {{212, 187, 1388, 791}, {212, 0, 752, 195}},
                 {{212, 187, 1388, 791}, {212, 0, 1388, 195}}},
        LendCase{"TheFrameRightOfThePlaceGrowsLeft",
                 {212, 0, 752, 195},
                 {{212, 187, 1388, 791}, {752, 0, 1388, 195}},
                 {{212, 187, 1388, 791}, {212, 0, 1388, 195}}},
        // The column goes first: the frame right of the place stays.
        LendCase{"TheColumnBeforeTheRow",
                 {212, 0, 800, 195},
                 {{212, 190, 800, 791}, {800, 0, 1388, 195}},
                 {{212, 0, 800, 791}, {800, 0, 1388, 195}}},
        // Apart from the place by more than a border, or across from a corner only: nobody takes it.
        LendCase{"AFrameFarBelowStays", kRoomRow, {{212, 300, 1388, 791}}, {{212, 300, 1388, 791}}},
        LendCase{"AFrameAtTheCornerOnlyStays", {212, 0, 800, 195}, {{800, 195, 1388, 791}}, {{800, 195, 1388, 791}}},
        LendCase{"AnEmptyPlaceLendsNothing", {500, 0, 500, 195}, {kStory}, {kStory}}),
    [](const ::testing::TestParamInfo<LendCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane
