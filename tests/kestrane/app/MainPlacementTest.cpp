// The main window's placement in the settings section "app".
#include <gtest/gtest.h>

#include "kestrane/app/MainPlacement.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

constexpr skin::Size kMinimum{880, 560};

std::unique_ptr<TeskDomNode> app(const std::string& markup) {
  auto root = TeskDomNode::createElement("root");
  EXPECT_EQ(root->parse(markup), "");
  return TeskDomNode::detach(root->firstChild());
}

TEST(MainPlacement, WithoutASectionTheWindowOpensMaximizedAndRestoresToTheDefaultPlace) {
  const MainPlacement placement = storedMainPlacement(nullptr, {0, 20, 1600, 1180}, kMinimum);
  EXPECT_TRUE(placement.maximized);
  EXPECT_EQ(placement.normal, (EdgeRect{200, 165, 1400, 1035}));
}

TEST(MainPlacement, MissingSizesAreThreeQuartersOfTheWorkAreaOrAllOfItWhenThatIsSmall) {
  struct Case {
    EdgeRect work;
    EdgeRect expected;
  };
  const Case cases[] = {
      {{0, 0, 1024, 740}, {0, 0, 1024, 740}},           // 768 < 800 and 555 < 600: the whole area
      {{0, 0, 1600, 1160}, {200, 145, 1400, 1015}},     // 1200 by 870, centred
      {{100, 30, 1700, 1190}, {300, 175, 1500, 1045}},  // the same, on a work area that does not start at 0
  };
  auto section = app("<app/>");
  for (const Case& c : cases) {
    const MainPlacement placement = storedMainPlacement(section.get(), c.work, {0, 0});
    EXPECT_EQ(placement.normal, c.expected);
    EXPECT_FALSE(placement.maximized);
  }
  EXPECT_TRUE(storedMainPlacement(app("<app maximized='t'/>").get(), {0, 0, 1600, 1160}, kMinimum).maximized);
}

TEST(MainPlacement, StoredValuesAreKeptWhereTheyFitTheWorkArea) {
  struct Case {
    const char* markup;
    EdgeRect expected;
  };
  const EdgeRect work{0, 0, 1920, 1050};
  const Case cases[] = {
      {"<app x='100' y='40' width='1200' height='800'/>", {100, 40, 1300, 840}},
      // From a monitor that is gone: moved back into the work area.
      {"<app x='3000' y='-900' width='1200' height='800'/>", {720, 0, 1920, 800}},
      // Sizes that are not numbers, or too small: the minimum.
      {"<app x='10' y='10' width='wide' height='-4'/>", {10, 10, 890, 570}},
      // Larger than the work area: the work area.
      {"<app x='0' y='0' width='5000' height='4000'/>", {0, 0, 1920, 1050}},
  };
  for (const Case& c : cases) {
    const MainPlacement placement = storedMainPlacement(app(c.markup).get(), work, kMinimum);
    EXPECT_EQ(placement.normal, c.expected) << c.markup;
  }
}

TEST(MainPlacement, WritingKeepsTheNormalPlaceOrOnlyTheMaximizedMark) {
  auto section = app("<app maximized='t'/>");
  const EdgeRect work{0, 30, 1920, 1080};
  writeMainPlacement(*section, {{100, 130, 1300, 930}, false}, work);
  EXPECT_FALSE(section->queryAttribute("maximized").has_value());
  EXPECT_EQ(section->getAttribute("x") + "," + section->getAttribute("y") + " " + section->getAttribute("width") + "x" +
                section->getAttribute("height"),
            "100,100 1200x800");
  writeMainPlacement(*section, {{0, 0, 10, 10}, true}, work);
  EXPECT_EQ(section->getAttribute("maximized"), "t");
  EXPECT_EQ(section->getAttribute("x"), "100") << "the normal place stays for later";
  // Read back, the written place is where the window was.
  writeMainPlacement(*section, {{100, 130, 1300, 930}, false}, work);
  EXPECT_EQ(storedMainPlacement(section.get(), work, kMinimum).normal, (EdgeRect{100, 130, 1300, 930}));
}

}  // namespace
}  // namespace kestrane
