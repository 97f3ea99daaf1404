// A line too long for its box ends in "…" after the longest start of it that fits with it, whole
// characters only; the tip of an object drawn so is its whole text, unless it has a tip of its own.
#include "kestrane/skin/TextFit.h"

#include <gtest/gtest.h>

#include <string>

#include "kestrane/skin/Engine.h"
#include "kestrane/skin/Instance.h"
#include "tests/kestrane/skin/EngineFixture.h"

namespace kestrane::skin {
namespace {

// Ten pixels a character, whatever its bytes.
double tenEach(std::string_view text) {
  double width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10 : 0;
  return width;
}

TEST(TextFit, ALineThatCannotFitEndsInAnEllipsisAfterTheStartThatFits) {
  const struct {
    const char* text;
    double width;
    const char* shown;
  } cases[] = {
      {"Saltmere", 80, "Saltmere"},
      {"", 0, ""},
      {"Saltmere Lighthouse", 100, "Saltmere\xE2\x80\xA6"},  // the blank before the cut goes
      {"Saltmere Lighthouse", 115, "Saltmere L\xE2\x80\xA6"},
      {"caf\xC3\xA9 au lait", 45, "caf\xE2\x80\xA6"},
      {"caf\xC3\xA9 au lait", 50, "caf\xC3\xA9\xE2\x80\xA6"},
      {"Saltmere", 5, "\xE2\x80\xA6"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fitWithEllipsis(c.text, c.width, tenEach), c.shown) << c.text << " in " << c.width;
}

TEST(TextFit, AnObjectDrawnCutShowsItsWholeTextAsItsTip) {
  Engine engine;
  engine.use(testing::parseSkin(R"skn(<skin><form name="F" size="100,40">
    <static name="Where" rect="0,0,100,20"/><static name="Tide" rect="0,20,100,20" tooltip="Seconds left"/>
    </form></skin>)skn"));
  Object* root = engine.bind(1, "F");
  ASSERT_NE(root, nullptr);
  Object* where = root->findDescendant("Where");
  Object* tide = root->findDescendant("Tide");
  where->setText("Saltmere Lighthouse, the Lamp Room");
  tide->setText("3599 seconds until the tide turns");
  EXPECT_EQ(where->shownToolTip(), "") << "drawn whole, or not drawn yet";
  where->noteTextCut(true);
  tide->noteTextCut(true);
  const Instance* instance = engine.instanceOf(1);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->toolTipAt({5, 5}), "Saltmere Lighthouse, the Lamp Room");
  EXPECT_EQ(instance->toolTipAt({5, 25}), "Seconds left") << "its own tip stays";
  where->noteTextCut(false);
  EXPECT_EQ(instance->toolTipAt({5, 5}), "");
}

}  // namespace
}  // namespace kestrane::skin
