/*
 * Drives a text edit with keys, characters, mouse events and direct calls, then reads back its
 * text, caret, selection, undo group and scroll offset. The test window gives each byte a fixed
 * width, so pixel positions can be worked out by hand, and it counts beeps and notifications and
 * keeps the last drawn caret position. Those counters run on through a test, so a later
 * expectation includes what earlier steps added. setText leaves the caret at the end of the text,
 * which is where the steps after it start.
 */
#include "kestrane/automation/input/TeskEdit.h"

#include <gtest/gtest.h>

#include <string>

#include "kestrane/platform/KeyNames.h"
#include "support/kestrane/automation/input/FixedWidthEditWindow.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane::test {
namespace {

namespace vk = platform::vk;

// Every byte is 10 pixels wide; the edit is 200 pixels wide.
class TeskEditTest : public ::testing::Test {
 protected:
  // The edit is handed a bare pointer, so window is declared before edit and is destroyed after
  // it.
  TeskEditTest() { edit.setWindow(&window); }

  // Makes one typeChar call per byte, so the text meets the same filter, limit and notifications
  // as keystrokes do.
  void type(const std::string& text) {
    for (char c : text) edit.typeChar(static_cast<unsigned char>(c));
  }
  // The bounds come in text order whichever end the caret is on: an anchor at 2 with the caret at
  // 0 reads as (0, 2). With nothing selected both equal the caret.
  std::pair<int, int> selection() const {
    int start = 0;
    int end = 0;
    edit.getSelection(start, end);
    return {start, end};
  }

  ClientTestServices services;
  FixedWidthEditWindow window;
  TeskEdit edit;
};

// The second edit shares the fixture's window. A count of 1 at the end therefore also means that
// neither setWindow call notified.
TEST_F(TeskEditTest, ANewEditIsEmptyAndItsUndoChangesNothingButStillNotifies) {
  TeskEdit fresh;
  EXPECT_EQ(fresh.text(), "");
  EXPECT_EQ(fresh.caret(), 0);
  EXPECT_FALSE(fresh.hasSelection());
  // -1 means that no selection by words is under way; a double click puts the start of its word
  // here.
  EXPECT_EQ(fresh.wordAnchor(), -1);
  EXPECT_EQ(fresh.undoText(), "");
  fresh.setWindow(&window);
  fresh.undo();
  EXPECT_EQ(fresh.text(), "");
  EXPECT_EQ(window.notifications, 1);
}

// Undo works as a swap: the range from undoStart to undoEnd gives way to undoText, and what was
// taken out can be put back by the next undo. Typing abc leaves the range 0 to 3 and nothing to
// restore, so the first undo empties the text and the second brings abc back, selected. Repeated
// undos toggle between the two states.
TEST_F(TeskEditTest, TypingFormsOneUndoGroupThatUndoRemovesAndASecondUndoRedoes) {
  type("abc");
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_EQ(edit.undoStart(), 0);
  EXPECT_EQ(edit.undoEnd(), 3);
  // The two flags are Shift and Ctrl, in that order.
  EXPECT_TRUE(edit.keyDown('Z', false, true));  // handled: no character follows
  EXPECT_EQ(edit.text(), "");
  EXPECT_TRUE(edit.keyDown('Z', false, true));
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_EQ(selection(), std::make_pair(0, 3));
  EXPECT_EQ(edit.caret(), 3);
  edit.undo();
  EXPECT_EQ(edit.text(), "");
  // Z without Ctrl is not the edit's: it is typed through its character.
  EXPECT_FALSE(edit.keyDown('Z', false, false));
}

// Typing joins the group only where it carries on from it: x at 0 does not follow abcd, so the
// group becomes 0 to 1. Backspace puts each removed byte in front (d, then c, gives "cd") and
// Delete puts it behind (a, then b, gives "ab"), so both restore in text order.
TEST_F(TeskEditTest, TypingElsewhereStartsANewGroupAndDeletionsGatherWhatTheyRemove) {
  type("abcd");
  edit.keyDown(vk::kHome, false, false);
  type("x");
  EXPECT_EQ(edit.text(), "xabcd");
  EXPECT_EQ(edit.undoStart(), 0);
  EXPECT_EQ(edit.undoEnd(), 1);
  EXPECT_EQ(edit.undoText(), "");

  edit.keyDown(vk::kEnd, false, false);
  edit.keyDown(vk::kBack, false, false);
  edit.keyDown(vk::kBack, false, false);
  EXPECT_EQ(edit.text(), "xab");
  EXPECT_EQ(edit.undoText(), "cd");
  edit.undo();
  EXPECT_EQ(edit.text(), "xabcd");
  EXPECT_EQ(selection(), std::make_pair(3, 5));

  // True puts the anchor at the new caret and so drops the selection; false leaves the anchor
  // where it is, so the move extends the selection.
  edit.moveCaret(1, true);
  edit.keyDown(vk::kDelete, false, false);
  edit.keyDown(vk::kDelete, false, false);
  EXPECT_EQ(edit.text(), "xcd");
  EXPECT_EQ(edit.caret(), 1);
  EXPECT_EQ(edit.undoText(), "ab");
  // Backspace at the start and Delete at the end do nothing, silently.
  edit.moveCaret(0, true);
  edit.keyDown(vk::kBack, false, false);
  edit.moveCaret(3, true);
  edit.keyDown(vk::kDelete, false, false);
  EXPECT_EQ(edit.text(), "xcd");
  EXPECT_EQ(window.beeps, 0);
}

TEST_F(TeskEditTest, TheLimitCutsWhatIsInsertedWithABeepButNotWhatIsSet) {
  edit.setText(std::string(998, 'a'));
  // Room is 1000 - 998 = 2, so the first two bytes go in and only z is lost.
  edit.replaceSelection("xyz");
  EXPECT_EQ(edit.text().size(), 1000u);
  EXPECT_EQ(edit.text().substr(998), "xy");
  EXPECT_EQ(window.beeps, 1);
  // No room is left at 1000, so q is dropped and beeps again.
  type("q");
  EXPECT_EQ(edit.text().size(), 1000u);
  EXPECT_EQ(window.beeps, 2);
  // Replacing a selection makes room for it.
  edit.moveCaret(0, true);
  edit.moveCaret(3, false);
  // The selection counts as already gone: 1000 - (1000 - 3) = 3 bytes of room, just enough for
  // 123, so no third beep comes.
  edit.replaceSelection("123");
  EXPECT_EQ(edit.text().substr(0, 4), "123a");
  EXPECT_EQ(window.beeps, 2);
  // Code that reads the text must not assume it is at most 1000 bytes long.
  edit.setText(std::string(1200, 'b'));
  EXPECT_EQ(edit.text().size(), 1200u);
}

// The accepted samples include 0x20 and 0x7E, with 0x7F refused right after. Tab, carriage return
// and escape are refused here as well, and each of the eight refused bytes beeps once.
TEST_F(TeskEditTest, OnlyPrintableBytesAreTypedOthersBeep) {
  for (int byte : {0x01, 0x09, 0x0D, 0x1B, 0x7F, 0x80, 0xE9, 0xFF}) edit.typeChar(static_cast<unsigned char>(byte));
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(window.beeps, 8);
  for (int byte : {0x20, 0x41, 0x7E}) edit.typeChar(static_cast<unsigned char>(byte));
  EXPECT_EQ(edit.text(), " A~");
}

// Right lands on the first byte of the next word, or on the end of the text: from 0 it passes ab
// and the space to reach 3. At either end the caret stays, yet keyDown still returns true.
TEST_F(TeskEditTest, CtrlArrowsMoveByWordsSeparatedBySpaces) {
  edit.setText("ab cd");
  struct Case {
    int from;
    int key;
    int to;
  };
  const Case cases[] = {
      {0, vk::kRight, 3}, {3, vk::kRight, 5}, {5, vk::kRight, 5},
      {5, vk::kLeft, 3},  {3, vk::kLeft, 0},  {0, vk::kLeft, 0},
  };
  for (const Case& c : cases) {
    edit.moveCaret(c.from, true);
    EXPECT_TRUE(edit.keyDown(c.key, false, true));
    EXPECT_EQ(edit.caret(), c.to) << c.from << " " << c.key;
  }
}

// The anchor stays at 2 through the Shift moves, so the selection flips sides instead of growing:
// Home gives (0, 2), End gives (2, 5), and Left then moves only the caret end, to 4.
TEST_F(TeskEditTest, ShiftExtendsFromTheAnchorAndPlainCaretKeysDropTheSelection) {
  edit.setText("hello");
  edit.moveCaret(2, true);
  edit.keyDown(vk::kHome, true, false);
  EXPECT_EQ(selection(), std::make_pair(0, 2));
  edit.keyDown(vk::kEnd, true, false);
  EXPECT_EQ(selection(), std::make_pair(2, 5));
  edit.keyDown(vk::kLeft, true, false);
  EXPECT_EQ(selection(), std::make_pair(2, 4));
  edit.keyDown(vk::kHome, false, false);
  EXPECT_FALSE(edit.hasSelection());
  EXPECT_EQ(edit.caret(), 0);
  edit.keyDown(vk::kEnd, true, false);
  // The caret is already at the end, but the plain key must still drop the selection.
  edit.keyDown(vk::kEnd, false, false);
  EXPECT_FALSE(edit.hasSelection());
  // A selection is deleted whole by either deleting key.
  edit.moveCaret(1, true);
  edit.moveCaret(3, false);
  edit.keyDown(vk::kDelete, false, false);
  EXPECT_EQ(edit.text(), "hlo");
}

// The index is x less the margin, rounded to the nearest character boundary: x = 5 gives 4, nearer
// to 0, while x = 6 gives 5, exactly half, which goes to 1. Positions outside the text are held to
// its ends, so -20 gives 0 and 500 gives 4.
TEST_F(TeskEditTest, AClickGoesBeforeOrAfterTheCharacterByItsNearerHalf) {
  edit.setText("abcd");
  struct Case {
    int x;
    int index;
  };
  // Character i spans 10i to 10i + 10 (plus the one-pixel margin of drawing).
  const Case cases[] = {{0, 0}, {4, 0}, {5, 0}, {6, 1}, {14, 1}, {16, 2}, {38, 4}, {500, 4}, {-20, 0}};
  for (const Case& c : cases) {
    edit.leftButtonDown(c.x, false);
    edit.leftButtonUp();
    EXPECT_EQ(edit.caret(), c.index) << c.x;
    EXPECT_FALSE(edit.hasSelection());
  }
  // Shift-click and a drag extend from the anchor.
  edit.leftButtonDown(11, false);
  // x = 11 set the anchor at 1 and x = 31 gives 3. The drag to x = 1 then crosses the anchor,
  // which stays at 1, so the selection becomes 0 to 1.
  edit.leftButtonDown(31, true);
  EXPECT_EQ(selection(), std::make_pair(1, 3));
  edit.mouseMove(1);
  EXPECT_EQ(selection(), std::make_pair(0, 1));
  edit.leftButtonUp();
  edit.mouseMove(31);  // no capture: nothing moves
  EXPECT_EQ(selection(), std::make_pair(0, 1));
}

TEST_F(TeskEditTest, ADoubleClickSelectsAWordWithItsSpaceAndADragExtendsByWholeWords) {
  edit.setText("ab cd ef");
  for (int x : {32, 38, 43}) {  // on c, or on d
    edit.leftDoubleClick(x, false);
    EXPECT_EQ(selection(), std::make_pair(3, 6)) << x;
    EXPECT_EQ(edit.wordAnchor(), 3);
    edit.leftButtonUp();
    EXPECT_EQ(edit.wordAnchor(), -1);
  }
  edit.leftDoubleClick(32, false);
  // The word first clicked stays selected whichever way the drag goes. To the left, the selection
  // runs from the start of the word under the pointer to 6, so a and b give the same result; to
  // the right, it runs from 3 to the end of that word, 8 for ef.
  edit.mouseMove(3);  // onto a
  EXPECT_EQ(selection(), std::make_pair(0, 6));
  edit.mouseMove(12);  // onto b
  EXPECT_EQ(selection(), std::make_pair(0, 6));
  edit.mouseMove(72);  // onto f
  EXPECT_EQ(selection(), std::make_pair(3, 8));
  // Keys extend by words too while the word mode lasts; losing the capture ends it.
  edit.moveCaret(1, false);
  EXPECT_EQ(selection(), std::make_pair(0, 6));
  edit.captureLost();
  edit.moveCaret(1, true);
  EXPECT_EQ(selection(), std::make_pair(1, 1));
}

TEST_F(TeskEditTest, ALongLineScrollsByAQuarterOfTheVisibleWidthAtEitherEdge) {
  // Visible width 200 - 10 (the average width) = 190; a quarter is 47: five characters.
  edit.setText(std::string(30, 'y'));
  edit.keyDown(vk::kHome, false, false);
  // Nineteen steps put the caret at 190, exactly the visible width, which still counts as in view;
  // the margin makes it 191 on screen.
  for (int i = 0; i < 19; ++i) edit.keyDown(vk::kRight, false, false);
  EXPECT_EQ(edit.scrollX(), 0);
  EXPECT_EQ(window.caretX, 191);
  // 200 is past 190, so the view moves by five whole characters and the caret is drawn at 200 - 50
  // + 1 = 151.
  edit.keyDown(vk::kRight, false, false);  // past the right edge
  EXPECT_EQ(edit.scrollX(), 50);
  EXPECT_EQ(edit.firstVisible(), 5);
  EXPECT_EQ(window.caretX, 151);
  // 60 - 50 = 10 is clear of the left edge. At index 5 the difference is 0, which already counts
  // as touching it, so the view moves back by 50.
  edit.moveCaret(6, true);
  EXPECT_EQ(edit.scrollX(), 50);
  edit.moveCaret(5, true);  // onto the left edge
  EXPECT_EQ(edit.scrollX(), 0);
  EXPECT_EQ(window.caretX, 51);

  // Scrolling on stops once the end of the line is in view.
  edit.setText(std::string(30, 'y'));
  // The line is 300 pixels wide, so the offset stops at 300 - 190 = 110 and need not be a multiple
  // of 50.
  EXPECT_EQ(edit.scrollX(), 110);
  EXPECT_EQ(window.caretX, 191);
  edit.keyDown(vk::kHome, false, false);
  EXPECT_EQ(edit.scrollX(), 0);
  EXPECT_EQ(edit.firstVisible(), 0);
  EXPECT_EQ(window.caretX, 1);
  edit.clear();
  type(std::string(20, 'x'));
  EXPECT_EQ(edit.scrollX(), 10);
  // Replacing from left of the first visible character scrolls back home first.
  edit.setText(std::string(30, 'y'));
  edit.moveCaret(0, true);
  edit.moveCaret(30, false);
  EXPECT_EQ(edit.firstVisible(), 11);
  edit.replaceSelection("z");
  EXPECT_EQ(edit.firstVisible(), 0);
  EXPECT_EQ(edit.scrollX(), 0);
}

// The visible width is 2000 - 10 = 1990, so the offset should reach 35000 - 1990 = 33010. Held in
// a signed 16-bit value it would not fit, and the caret would be placed outside the window.
TEST_F(TeskEditTest, AVeryWideLineStillPlacesItsCaretInView) {
  // 3500 characters of 10 pixels: wider than a 16-bit width can hold.
  window.width = 2000;
  edit.setText(std::string(3500, 'w'));
  EXPECT_GT(edit.scrollX(), 32767);
  EXPECT_GE(window.caretX, 1);
  EXPECT_LE(window.caretX, window.width);
  edit.keyDown(vk::kHome, false, false);
  EXPECT_EQ(window.caretX, 1);
}

TEST_F(TeskEditTest, AFailedMeasurementIsReportedAndCountsAsZeroWidths) {
  window.failMeasuring = true;
  edit.setText("abc");
  // Ends the test here if no box was shown, since the next line reads the first one.
  ASSERT_FALSE(services.boxes->shown().empty());
  EXPECT_NE(services.boxes->shown()[0].request.text.find("TeskEdit GetCharacterPlacement"), std::string::npos);
  // With zero widths every index lies at the margin, so the caret is drawn at 1 despite three
  // characters, and any x to the right of it maps to the end of the text.
  EXPECT_EQ(window.caretX, 1);
  EXPECT_EQ(edit.indexAtX(100), 3);
}

// An owner cannot count on hearing of every change: deleting a selection notifies, while Delete on
// a single character alters the text without a word.
TEST_F(TeskEditTest, OnlyChangesOfTextAndColorNotifyTheOwner) {
  type("ab");
  EXPECT_EQ(window.notifications, 2);
  edit.moveCaret(0, true);
  edit.keyDown(vk::kRight, true, false);
  edit.keyDown(vk::kDelete, false, false);  // a selection: replaced, so notified
  EXPECT_EQ(window.notifications, 3);
  edit.keyDown(vk::kDelete, false, false);  // one character: not
  EXPECT_EQ(window.notifications, 3);
  // Both bytes are deleted by now, yet the colour and the clearing of an empty text still add two
  // notifications.
  edit.setTextColor(0x123456);
  edit.clear();
  EXPECT_EQ(window.notifications, 5);
}

}  // namespace
}  // namespace kestrane::test
