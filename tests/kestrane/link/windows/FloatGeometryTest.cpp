// The arithmetic of floating frames: stored geometry, snapping, clamping and bringing into view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/FloatGeometry.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {
namespace {

constexpr FrameExtras kExtras{2, 33};

// A float area of 1000 by 600 whose left 212 pixels are covered by an open panel group.
FloatAreaGeometry areaWithLeftGroup() { return {{212, 0, 1000, 600}, 1000, 600}; }

std::unique_ptr<TeskDomNode> element(const StoredGeometry& stored) {
  auto node = TeskDomNode::createElement("w");
  node->setAttribute("x", stored.x);
  node->setAttribute("y", stored.y);
  node->setAttribute("width", stored.width);
  node->setAttribute("height", stored.height);
  return node;
}

TEST(FloatGeometry, AFrameOnTheLeftEdgeKeepsItsContentWidthThroughSaveAndRestore) {
  const FloatAreaGeometry g = areaWithLeftGroup();
  // A frame of 300 by 200 content pixels flush with the area's left edge.
  const StoredGeometry stored = storedGeometry({212, 50}, 302, 233, kExtras, g);
  EXPECT_EQ(stored.x, "auto");
  EXPECT_EQ(stored.width, "512") << "the width includes the area's left offset";
  EXPECT_EQ(stored.y, "50");
  EXPECT_EQ(stored.height, "200");

  int x = 0, y = 0, width = 0, height = 0;
  readGeometry(element(stored).get(), g, kExtras, x, y, width, height);
  EXPECT_EQ(x, 212);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 200);
}

TEST(FloatGeometry, ADecimalXOnTheLeftEdgeDoesNotShrinkTheWidth) {
  // Stored while no group was open, read back after one opened at exactly that x.
  auto node = element({"212", "50", "300", "200"});
  int x = 0, y = 0, width = 0, height = 0;
  readGeometry(node.get(), areaWithLeftGroup(), kExtras, x, y, width, height);
  EXPECT_EQ(x, 212);
  EXPECT_EQ(width, 300);
}

TEST(FloatGeometry, AFrameFlushRightFollowsTheRightEdge) {
  FloatAreaGeometry g{{0, 0, 1000, 600}, 1000, 600};
  const StoredGeometry stored = storedGeometry({598, 100}, 402, 133, kExtras, g);
  EXPECT_EQ(stored.width, "auto");
  g = {{0, 0, 1200, 600}, 1200, 600};
  int x = 0, y = 0, width = 0, height = 0;
  readGeometry(element(stored).get(), g, kExtras, x, y, width, height);
  EXPECT_EQ(x, 598);
  EXPECT_EQ(x + width + kExtras.width, 1200);
}

TEST(FloatGeometry, MaximizedFillsTheAreaAndEverythingStaysInTheClient) {
  const FloatAreaGeometry g = areaWithLeftGroup();
  auto node = TeskDomNode::createElement("w");
  node->setAttribute("maximized", "t");
  node->setAttribute("x", "5");
  int x = 0, y = 0, width = 10, height = 10;
  readGeometry(node.get(), g, kExtras, x, y, width, height);
  EXPECT_EQ((EdgeRect{x, y, x + width + kExtras.width, y + height + kExtras.height}), g.area);

  // Larger than the client: flush with its left and top; negative sizes become 0.
  auto odd = element({"-50", "-9", "-3", "5000"});
  readGeometry(odd.get(), g, kExtras, x, y, width, height);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 5000);
  // Attributes that are not there leave what was passed in.
  auto none = TeskDomNode::createElement("w");
  x = 30, y = 40, width = 50, height = 60;
  readGeometry(none.get(), g, kExtras, x, y, width, height);
  EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{30, 40, 50, 60}));
}

TEST(FloatGeometry, ClampRectIntoMovesRectanglesInsideAndKeepsLargeOnesFlushLeftAndTop) {
  const EdgeRect bounds{0, 0, 100, 100};
  struct Case {
    EdgeRect in, out;
  };
  const Case cases[] = {
      {{90, 10, 120, 20}, {70, 10, 100, 20}}, {{-5, 10, 20, 20}, {0, 10, 25, 20}},
      {{10, 95, 20, 110}, {10, 85, 20, 100}}, {{10, -7, 20, 3}, {10, 0, 20, 10}},
      {{50, 50, 200, 210}, {0, 0, 150, 160}}, {{10, 10, 20, 20}, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    EdgeRect r = c.in;
    clampRectInto(r, bounds);
    EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
  }
}

TEST(FloatGeometry, MovingSnapsToAnEdgeWithinFivePixelsTiesGoingRightAndDown) {
  const FloatAreaGeometry g = areaWithLeftGroup();
  struct Case {
    skin::Point to;
    int width, height;
    skin::Point snapped;
  };
  const Case cases[] = {
      {{595, 100}, 402, 133, {598, 100}},  // 3 pixels from the right edge
      {{215, 100}, 402, 133, {212, 100}},  // 3 pixels from the group
      {{300, 3}, 402, 133, {300, 0}},     {{300, 463}, 402, 133, {300, 467}},
      {{400, 300}, 402, 133, {400, 300}},  // nowhere near
      {{214, 2}, 784, 596, {216, 4}},      // 2 from both sides either way: right and bottom win
      {{900, 700}, 402, 133, {598, 467}},  // kept in the main client area first
      {{-40, -40}, 402, 133, {0, 0}},      // the main client area bounds, not the float area
  };
  for (const Case& c : cases) {
    const skin::Point p = snapMove(c.to, c.width, c.height, g);
    EXPECT_EQ(p, c.snapped) << c.to.x << "," << c.to.y;
  }
}

TEST(FloatGeometry, SizingSnapsOnlyTheEdgesBeingDragged) {
  const EdgeRect area{212, 40, 1000, 640};
  EdgeRect r{215, 44, 997, 636};
  snapSizing(kSizeLeft | kSizeBottom, r, area);
  EXPECT_EQ(r, (EdgeRect{212, 44, 997, 640}));
  r = {300, 50, 700, 400};
  snapSizing(kSizeLeft | kSizeTop | kSizeRight | kSizeBottom, r, area);
  EXPECT_EQ(r, (EdgeRect{300, 50, 700, 400}));
}

TEST(FloatGeometry, ExposeBringsTheAskedShareOfAFrameIntoTheArea) {
  const FloatAreaGeometry g{{0, 0, 1000, 600}, 1000, 600};
  // Almost off the right edge: 10 % of 400 pixels must show.
  EXPECT_EQ(exposedPosition({990, 100, 1390, 300}, 10, g), (skin::Point{960, 100}));
  EXPECT_EQ(exposedPosition({-395, 100, 5, 300}, 10, g), (skin::Point{-360, 100}));
  EXPECT_EQ(exposedPosition({100, 595, 500, 795}, 100, g), (skin::Point{100, 400}));
  EXPECT_EQ(exposedPosition({100, -300, 500, -100}, 50, g), (skin::Point{100, -100}));
  EXPECT_EQ(exposedPosition({100, 100, 500, 300}, 100, g), (skin::Point{100, 100}));
}

}  // namespace
}  // namespace kestrane
