/*
 * Checks how the text of a hotspot file becomes a list of hotspots and how they are then looked up
 * by target or id. A table of small files shows which areas are kept and in what order, and two
 * longer tests look at the fields and at the notes the parser leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/dialogs/map/MapHotspot.h"

namespace kestrane {
namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. Targets are given without their leading "#", and a list with one empty string means
// an area was kept, unlike an empty list.
struct AreaCase {
  const char* name;
  std::string file;
  std::vector<std::string> targets;  // of the hotspots read, in order
};

class HotspotFileAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(HotspotFileAreas, ReadsTheAreasThatAreWhole) {
  const HotspotFile file = parseHotspotFile(GetParam().file);
  std::vector<std::string> targets;
  for (const MapHotspot& spot : file.hotspots) targets.push_back(spot.target);
  EXPECT_EQ(targets, GetParam().targets);
}

// In the mixed case, "b" is taken first because it is a lower-case area further on, and "A" is
// passed for good. After "b" only upper case is left, so "C" follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, HotspotFileAreas,
    ::testing::Values(
        AreaCase{"Empty", "", {}}, AreaCase{"One", R"(<area shape="rect" coords="1,2,3,4" href="#12">)", {"12"}},
        // At each step a lower-case area further on is preferred; upper case only when none follows.
        AreaCase{"MixedCase",
                 R"(<AREA shape="rect" coords="0,0,1,1" href="#A"><area shape="rect" coords="0,0,1,1" href="#b">)"
                 R"(<AREA shape="rect" coords="0,0,1,1" href="#C">)",
                 {"b", "C"}},
        AreaCase{"EmptyHref", R"(<area shape="rect" coords="0,0,1,1" href="">)", {""}},
        AreaCase{
            "MissingCoords", R"(<area shape="rect" href="#a"><area shape="rect" coords="0,0,1,1" href="#b">)", {"b"}},
        AreaCase{"MissingHref", R"(<area shape="rect" coords="0,0,1,1">)", {}},
        AreaCase{"MissingShape", R"(<area coords="0,0,1,1" href="#a">)", {}},
        AreaCase{"UnclosedValue", R"(<area shape="rect" coords="0,0,1,1" href="#a)", {}},
        AreaCase{"FewerThanFourNumbers", R"(<area shape="rect" coords="1,2,3" href="#a">)", {}},
        AreaCase{"NotANumber", R"(<area shape="rect" coords="1,x,3,4" href="#a">)", {}},
        AreaCase{"NoClosingBracket", R"(<area shape="rect" coords="1,2,3,4" href="#end")", {"end"}},
        // A target goes to the game as one raw line: it ends at the first line break.
        AreaCase{"LineBreakInTarget", "<area shape=\"rect\" coords=\"0,0,1,1\" href=\"#go\r\nquit\">", {"go"}},
        AreaCase{"LineFeedInTarget", "<area shape=\"rect\" coords=\"0,0,1,1\" href=\"#x\nquit\">", {"x"}}),
    [](const auto& info) { return info.param.name; });

TEST(HotspotFile, ReadsRectangleTooltipAndNumbersTheHotspots) {
  // In these raw strings \r\n is four plain characters, which the parser must turn into a real
  // line break for the tooltip.
  const HotspotFile file =
      parseHotspotFile(R"(<map><area shape="rect" coords="10, 20,30,40" href="#dock" alt="The dock\r\nBoats">)"
                       R"(<area shape="RECT" coords="-5,0,99999999999,7" href="#x"></map>)");
  ASSERT_EQ(file.hotspots.size(), 2u);
  const MapHotspot& dock = file.hotspots[0];
  EXPECT_EQ(dock.shape, MapHotspot::kRectangle);
  EXPECT_EQ((std::vector<int>{dock.left, dock.top, dock.right, dock.bottom}), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(dock.tooltip, "The dock\r\nBoats");
  EXPECT_EQ(dock.id, 1u);
  const MapHotspot& wide = file.hotspots[1];
  EXPECT_EQ(wide.left, -5);
  // A number too large for an int is held at the largest int instead of wrapping or dropping the
  // area.
  EXPECT_EQ(wide.right, 2147483647);
  EXPECT_EQ(wide.tooltip, "");
  EXPECT_EQ(wide.id, 2u);
  // The lookups return pointers into the list itself, so they hold only as long as the list is
  // alive and unchanged.
  EXPECT_EQ(findHotspotByTarget(file.hotspots, "x"), &wide);
  EXPECT_EQ(findHotspotById(file.hotspots, 1), &dock);
  EXPECT_EQ(findHotspotByTarget(file.hotspots, "nowhere"), nullptr);
  // No note also shows that "RECT" in capitals counts as a rectangle.
  EXPECT_TRUE(file.notes.empty());
}

TEST(HotspotFile, KeepsAnOtherShapeThatCanNeverBeHitAndSaysSo) {
  // Three numbers are enough here, though a rectangle with three is dropped.
  const HotspotFile file = parseHotspotFile(R"(<area shape="circle" coords="5,5,3" href="#well">)");
  ASSERT_EQ(file.hotspots.size(), 1u);
  EXPECT_EQ(file.hotspots[0].shape, MapHotspot::kOtherShape);
  EXPECT_EQ(file.hotspots[0].target, "well");
  EXPECT_EQ(file.notes, std::vector<std::string>{"Invalid hotspot shape: circle"});
}

}  // namespace
}  // namespace kestrane
