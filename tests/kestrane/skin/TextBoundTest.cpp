// A text of megabytes costs a repaint what its visible part does: objects keep a bounded text,
// and the part a box shows is cut out before anything measures it, at the same place it showed.
#include "kestrane/skin/TextBound.h"

#include <gtest/gtest.h>

#include <string>

#include "kestrane/skin/Appearance.h"
#include "tests/kestrane/skin/EngineFixture.h"

namespace kestrane::skin {
namespace {

TEST(TextBound, AnObjectKeepsAtMostTheBoundOfATextSetOnIt) {
  Engine engine;
  engine.use(testing::parseSkin(R"skn(<skin><form name="F" size="300,20"><static name="Title" rect="0,0,300,20"/>
    </form></skin>)skn"));
  Object* root = engine.bind(1, "F");
  ASSERT_NE(root, nullptr);
  Object* title = root->findDescendant("Title");
  // 3.5 MB of two-byte characters: the cut falls between two of them.
  std::string huge;
  for (int i = 0; i < 1'750'000; ++i) huge += "\xC3\xA9";
  title->setText("x" + huge);
  EXPECT_LE(title->text().size(), kMaxObjectTextBytes);
  EXPECT_GT(title->text().size(), kMaxObjectTextBytes - 2);
  EXPECT_EQ(title->text().back(), '\xA9');
  title->setText("short");
  EXPECT_EQ(title->text(), "short");
}

TEST(TextBound, ABoxShowsAtMostItsBoundFromWhereTheJustificationPutsTheText) {
  const TextBox box{20, 10, 10};  // a line and a part line, of 20 pixels
  const std::size_t bound = visibleCharacterBound(box);
  EXPECT_EQ(bound, 3u * 22u);
  EXPECT_EQ(visibleCharacterBound({0, 10, 10}), 0u);
  const std::string line = std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c');
  struct Case {
    int justification;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      // Within the bound: whole.
      {justify::kCenter, "short", "short"},
      // One line: the part each justification shows of it, 21 characters.
      {justify::kLeft, line, std::string(21, 'a')},
      {justify::kRight, line, std::string(21, 'c')},
      {justify::kCenter, line, std::string(21, 'b')},
      // Many lines: the three that show, at their places.
      {justify::kTop, "1\n2\n3\n4\n5\n6\n7\n8\n9\n" + line, "1\n2\n3"},
      {justify::kBottom, "1\n2\n3\n4\n5\n6\n7\n8\n9\n" + line, "8\n9\n" + std::string(21, 'a')},
      {justify::kMiddle, line + "\n2\n3\n4\n5\n6\n7\n8\n9\n10", "4\n5\n6\n7"},
      // Wrapped: the start, or the end at the bottom.
      {justify::kWrap, line, line.substr(0, bound)},
      {justify::kWrap | justify::kBottom, line, line.substr(line.size() - bound)},
  };
  for (const Case& c : cases) {
    const std::string shown = visibleText(c.text, box, c.justification);
    EXPECT_EQ(shown, c.shown) << "justification " << c.justification;
    if (c.text.size() > bound) {
      EXPECT_LE(shown.size(), bound);
    }
  }
  // Cut between characters, never inside one.
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "\xE2\x82\xAC";
  EXPECT_EQ(visibleText(wide, box, justify::kLeft).size(), 21u * 3u);
  EXPECT_EQ(visibleText(wide, box, justify::kRight).size(), 21u * 3u);
}

}  // namespace
}  // namespace kestrane::skin
