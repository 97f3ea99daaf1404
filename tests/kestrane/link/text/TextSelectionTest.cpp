// Selecting with the mouse and the selected text.
#include <gtest/gtest.h>

#include "kestrane/core/messages/ClientFlags.h"
#include "tests/kestrane/link/text/TextViewFixture.h"

namespace kestrane::test {
namespace {

// The tests press and drag at pixel positions over a small view and read back what the selection
// holds: x is 8 times the character, y is kLine times the line. The selection is one shared
// instance that outlives each test, so the fixture makes it forget the view at the end. Ticks are
// passed in by hand, which keeps click timing exact.
class TextSelectionTest : public TextViewFixture {
 protected:
  TextSelection& selection = TextSelection::instance();
  // A press of the left button (the double-click time is 500 ms).
  int press(int x, int y, std::int64_t tick, bool shift = false) {
    return selection.press(view, x, y, shift, tick, 500);
  }
};

TEST_F(TextSelectionTest, TheTextAcrossParagraphsIsJoinedByLineBreaksWithoutTheOutputElements) {
  addText("alpha one");
  add("<output class='mono'/>");
  addText("beta");
  addText("gamma two");
  press(8 * 6, 0, 1000);                       // "one"
  selection.extendTo(view, 8 * 5, 2 * kLine);  // after "gamma"
  EXPECT_EQ(selection.text(view), "one\r\nbeta\r\ngamma");

  // Inside one paragraph, across its lines.
  view.clear();
  addText("one two three four");
  press(8 * 4, 0, 5000);
  // Ten characters fit a line, so the text wraps before "three"; a wrap adds no line break to the
  // selected text.
  selection.extendTo(view, 8 * 5, kLine);
  EXPECT_EQ(selection.text(view), "two three");
}

TEST_F(TextSelectionTest, ASingleClickSelectsNothingADoubleClickAWordATripleClickTheParagraph) {
  addText("one two three four");
  addText("next");
  EXPECT_EQ(press(8 * 5, 0, 1000), 0);
  EXPECT_FALSE(selection.active());
  EXPECT_EQ(press(8 * 5, 0, 1200), 1);
  EXPECT_EQ(selection.text(view), "two");
  EXPECT_EQ(press(8 * 5, 0, 1400), 2);
  EXPECT_EQ(selection.text(view), "one two three four");
  // The first three presses lie within 500 ms of one another; this one comes 1600 ms after the
  // last, so the count starts again.
  EXPECT_EQ(press(8 * 5, 0, 3000), 0) << "too late for a double click";
}

TEST_F(TextSelectionTest, ShiftExtendsFromTheAnchorAndTheOrderOfTheEndsDoesNotMatter) {
  addText("abcdefghij");
  press(8 * 7, 0, 1000);
  press(8 * 2, 0, 5000, true);
  EXPECT_EQ(selection.text(view), "cdefg");
}

TEST_F(TextSelectionTest, ASelectionWhoseLinesGoIsDroppedAndItsStartTrimmedAwayIsTold) {
  clientFlags().debugOutput = true;
  for (int i = 0; i < 6; ++i) addText("line " + std::to_string(i));
  press(0, 0, 1000);
  selection.extendTo(view, 40, 2 * kLine);
  ASSERT_TRUE(selection.active());
  view.trimScrollBack(4);
  EXPECT_FALSE(selection.active());
  EXPECT_NE(services.debug->text().find("selection scrolled off"), std::string::npos);

  // The open line taken back for extension takes a selection on it along.
  Paragraph& open = addText("still open");
  view.setOpenParagraph(&open);
  // Positions name lines by sequence number, not by index, so the last line is counted from the
  // first one still stored after the trim.
  const std::uint64_t last = view.firstLineSequence() + view.lineCount() - 1;
  selection.select(view, {last, 0}, {last, 5});
  ASSERT_TRUE(selection.active());
  auto taken = view.takeOpenParagraph();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->getInnerText(), "still open");
  EXPECT_FALSE(selection.active());
  EXPECT_EQ(selection.view(), nullptr);
}

}  // namespace
}  // namespace kestrane::test
