// The built-in commands on the command line, run as the default keys run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

namespace vk = platform::vk;
using Lines = std::vector<std::string>;

// Drives the commands through key presses, so the default key bindings are tested along with them.
// The constructor throws away the lines sent while the fixture started.
class LineCommandsTest : public InputFixture {
 protected:
  LineCommandsTest() { sent(); }

  // After the key, press takes the extended-key flag, then Alt, then Ctrl.
  bool ctrl(int key) { return press(key, false, false, true); }
  // The first move sets the anchor and the second stretches the selection to the caret: select(4,
  // 9) on "say hello" marks "hello".
  void select(int from, int to) {
    edit().moveCaret(from, true);
    edit().moveCaret(to, false);
  }
  std::string clipboardText() { return clipboard->text(); }
  void paste(const std::string& text) {
    clipboard->setText(text);
    ctrl('V');
  }
};

TEST_F(LineCommandsTest, CopyTakesTheLinesSelectionElseTheStreamsAndCutRemovesIt) {
  type("say hello");
  ctrl('C');  // nothing selected anywhere: the clipboard is left alone
  // Counting writes also catches a copy that would put empty text on the clipboard.
  EXPECT_EQ(clipboard->writes, 0);
  links->streamSelection = "from the story\r\nwindow";
  ctrl('C');
  EXPECT_EQ(clipboardText(), "from the story\r\nwindow");
  // The stream selection is still set here, so this shows that a selection in the line wins over
  // it.
  select(4, 9);
  press(vk::kInsert, true, false, true);  // Ctrl-Insert copies too
  EXPECT_EQ(clipboardText(), "hello");
  EXPECT_EQ(line(), "say hello");
  select(0, 4);
  ctrl('X');
  EXPECT_EQ(clipboardText(), "say ");
  EXPECT_EQ(line(), "hello");
  // Cut does not fall back to the streams as copy does: their selection is still there, yet the
  // clipboard keeps "say ".
  ctrl('X');  // no selection: nothing
  EXPECT_EQ(clipboardText(), "say ");
  ctrl('A');
  EXPECT_EQ(edit().selectedText(), "hello");
  EXPECT_EQ(edit().caret(), 5);
}

TEST_F(LineCommandsTest, PasteSendsEveryLineButTheLastAndAcceptsAnyLineEnd) {
  struct Case {
    const char* line;
    const char* clipboard;
    Lines sent;
    const char* left;
  };
  // The first piece joins what the line already holds, so "say " and "one" go out as "say one".
  // The piece after the last line end stays in the line, which is empty when the text ends with
  // one.
  const std::vector<Case> cases = {
      {"say ", "one\r\ntwo\r\n", {"say one", "two"}, ""},
      {"", "a\r\nb", {"a"}, "b"},
      {"", "a\nb\nc", {"a", "b"}, "c"},  // line feeds alone, as other desktops copy text
      {"", "a\rb", {"a"}, "b"},
      {"", "a\n\nb", {"a", ""}, "b"},
      {"x", "plain", {}, "xplain"},
      {"", "", {}, ""},
  };
  setCommandMode(false);  // pasted lines get no chat quote
  for (const Case& c : cases) {
    // A caret of -1 means the end of the line, as "x" becoming "xplain" shows.
    input().setLineText(c.line, -1);
    paste(c.clipboard);
    EXPECT_EQ(sent(), c.sent) << c.clipboard;
    EXPECT_EQ(line(), c.left) << c.clipboard;
  }
  // Pasted lines are sent but never enter the history.
  EXPECT_TRUE(input().history().empty());
  // Around a selection: the first piece goes with what stood before and after it.
  input().setLineText("get XX now", -1);
  // Marks "XX", so the first piece lands between "get " and " now" and the whole is sent, leaving
  // only "rest".
  select(4, 6);
  paste("sword\nrest");
  EXPECT_EQ(sent(), Lines{"get sword now"});
  EXPECT_EQ(line(), "rest");
}

TEST_F(LineCommandsTest, PastedLinesLeaveAtTheLinksPaceInTheirOrder) {
  paste("1\n2\n3\n4\n5\n6\n7\nrest");
  // The first goes at once; the others wait behind it and leave a few each tick.
  EXPECT_EQ(lines.lines.size(), 1u);
  ServerInterface::instance().pumpTick();
  EXPECT_EQ(lines.lines.size(), 1u + ServerInterface::kQueuedPerTick);
  EXPECT_EQ(sent(), (Lines{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(line(), "rest");
}

TEST_F(LineCommandsTest, PastedLinesStayRawAndTheFirstPieceKeepsTheLimit) {
  // The variable exists, so "%x%" arriving unchanged shows that pasted text is not expanded.
  defineVariable("x", "X");
  paste("%x%\n");
  EXPECT_EQ(sent(), Lines{"%x%"});
  // 998 characters and three pasted ones make 1001; the last is dropped to keep the line at 1000.
  input().setLineText(std::string(998, 'a'), -1);
  paste("xyz");
  EXPECT_EQ(line().size(), 1000u);
}

TEST_F(LineCommandsTest, AClipboardThatWillNotOpenIsReportedAndNothingIsPasted) {
  type("kept");
  clipboard->failOpen = true;
  // Selects the whole line, so a paste that went through with empty text would wipe "kept".
  ctrl('A');
  ctrl('C');
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_NE(services.boxes->shown()[0].request.text.find("OpenClipboard"), std::string::npos);
  ctrl('V');
  EXPECT_EQ(line(), "kept");
  clipboard->failOpen = false;
  clipboard->setText("");
  ctrl('V');  // a clipboard without text
  EXPECT_EQ(line(), "kept");
}

TEST_F(LineCommandsTest, RepeatsSubmitFromTheHistoryWithoutTouchingTheLine) {
  enterLine("first");
  press(vk::kReturn, false, true);  // Ctrl-Enter: no history beyond it yet
  press(vk::kReturn, false, false, true);
  press(vk::kReturn, false, true);  // Alt-Enter with one entry: nothing
  // One comes from typing and one from the Ctrl press, which repeats the newest entry. Alt repeats
  // the one before it, and with a single entry there is none.
  EXPECT_EQ(sent(), (Lines{"first", "first"}));
  enterLine("second");
  type("typing");
  press(vk::kReturn, false, true);
  press(vk::kReturn, false, false, true);
  // With two entries Alt sends the older and Ctrl the newer. Neither repeat is added to the
  // history, which stays at two.
  EXPECT_EQ(sent(), (Lines{"second", "first", "second"}));
  EXPECT_EQ(line(), "typing");
  EXPECT_EQ(input().history().size(), 2u);
  // Keypad Enter submits the line as Enter does, or repeats the newest entry when it is empty.
  EXPECT_TRUE(press(vk::kReturn, true));
  EXPECT_EQ(sent(), Lines{"typing"});
  EXPECT_EQ(line(), "");
  EXPECT_EQ(input().history().front(), "typing");
  // The line is empty now, so the newest entry is repeated; the history keeps its three entries.
  press(vk::kReturn, true);
  EXPECT_EQ(sent(), Lines{"typing"});
  EXPECT_EQ(input().history().size(), 3u);
  // Repeats take the chat mode's road.
  setCommandMode(false);
  press(vk::kReturn, false, false, true);
  EXPECT_EQ(sent(), Lines{"'typing"});
}

TEST_F(LineCommandsTest, UpAndDownWalkTheHistoryToAnEmptyLineAtEitherEnd) {
  enterLine("older");
  enterLine("newest");
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    press(vk::kUp, true);
    shown.push_back(line());
  }
  // The third press steps past the oldest entry to an empty line, and the fourth stays there.
  EXPECT_EQ(shown, (Lines{"newest", "older", "", ""}));
  // From beyond the oldest entry, Down comes back to "older" first, with the caret at its end. Two
  // more presses pass "newest" and reach the empty line, where the cursor is -1 and stays.
  press(vk::kDown, true);
  EXPECT_EQ(line(), "older");
  EXPECT_EQ(edit().caret(), 5);
  press(vk::kDown, true);
  press(vk::kDown, true);
  EXPECT_EQ(line(), "");
  EXPECT_EQ(input().historyCursor(), -1);
  press(vk::kDown, true);
  EXPECT_EQ(input().historyCursor(), -1);
  sent();
}

TEST_F(LineCommandsTest, ToggleLinksTwiceRestoresTheFlagAndTheStoredOption) {
  const TeskDomNode* option = Settings::instance()->findEntry("options", "showLinks");
  ASSERT_TRUE(clientFlags().showLinksFlag);
  press('L', false, true);
  EXPECT_FALSE(clientFlags().showLinksFlag);
  EXPECT_EQ(option->getAttribute("checked"), "0");
  press('L', false, true);
  EXPECT_TRUE(clientFlags().showLinksFlag);
  EXPECT_EQ(option->getAttribute("checked"), "1");
  // The option, when the settings change, sets the flag.
  Settings::instance()->findEntry("options", "showLinks")->setAttribute("checked", "0");
  // Applying only the macros part leaves the flag alone, though the stored option already differs;
  // the options part carries it over.
  Settings::instance()->apply(kSettingsMacros);
  EXPECT_TRUE(clientFlags().showLinksFlag);
  Settings::instance()->apply(kSettingsOptions);
  EXPECT_FALSE(clientFlags().showLinksFlag);
  // The flags are shared by the whole process, so the flag is set back for the tests that follow.
  clientFlags().showLinksFlag = true;
}

TEST_F(LineCommandsTest, MacroSetSwitchesTheKeysAndSaysSo) {
  SkinElement* label = skinHost->form().findElement("MacroSetSelection", true);
  TeskDomNode* set2 = Settings::instance()->findEntry("macros", "2");
  auto k = TeskDomNode::createElement("k");
  k->setAttribute("key", "F9");
  k->setAttribute("action", "hide\\r");
  // The key is added before the switch, because choosing the set is what loads its keys. The
  // pointer is moved from here and must not be used again.
  set2->appendChild(std::move(k));
  press('2', false, true);  // Alt-2: "{MacroSet}2"
  EXPECT_EQ(streams->shown, (Lines{"[smain] ", "[smain] [Using macro set 2 - Macro set 2]"}));
  EXPECT_EQ(Settings::instance()->findSection("macros")->getAttribute("set"), "2");
  EXPECT_EQ(label->getText(), "Macro set 2");
  // Eight past F1 is F9, the key just added to set 2.
  press(vk::kF1 + 8);
  EXPECT_EQ(sent(), Lines{"hide"});
  // Again: said again, keys reloaded.
  streams->shown.clear();
  input().runMacroAction("{macroset}2");
  EXPECT_EQ(streams->shown.size(), 2u);
  // A set without a name.
  Settings::instance()->findEntry("macros", "3")->removeAttribute("name");
  input().runMacroAction("{MACROSET}3");
  EXPECT_EQ(streams->shown.back(), "[smain] [Using macro set 3 - ]");
  EXPECT_EQ(label->getText(), "");
}

TEST_F(LineCommandsTest, MacroSetWithoutOrWithAnUnknownIdChangesNothing) {
  input().runMacroAction("{MacroSet}");
  input().runMacroAction("{MacroSet}12");
  // Set 2 exists, but "02" does not find it: ids are compared as text, not as numbers.
  input().runMacroAction("{MacroSet}02");
  EXPECT_EQ(boxTexts(), (Lines{"{macroSet} requires set id i.e. {macroSet}1" + kMorePopups(),
                               "{macroSet}12 not found" + kMorePopups(), "{macroSet}02 not found" + kMorePopups()}));
  EXPECT_EQ(Settings::instance()->findSection("macros")->getAttribute("set"), "");
  EXPECT_TRUE(streams->shown.empty());
}

TEST_F(LineCommandsTest, MoveSendsItsArgumentInAnyLetterCaseWithVariables) {
  // Unlike pasted text, a command's argument has its variables replaced, so "%dir%" is sent as
  // "south".
  defineVariable("dir", "south");
  for (const char* action : {"{MOVE}north", "{move}north", "{Move}north", "{move}%dir%"})
    input().runMacroAction(action);
  EXPECT_EQ(sent(), (Lines{"north", "north", "north", "south"}));
  EXPECT_EQ(line(), "");
}

TEST_F(LineCommandsTest, RestPauseScrollAndTheWindowCommandsAreThere) {
  press('R', false, false, true);  // Ctrl-R: "{Rest}"
  EXPECT_TRUE(input().resting());
  press(vk::kPageUp, true);
  press(vk::kPageDown, true, false, false, true);
  press(vk::kHome, true, false, true);
  EXPECT_EQ(links->events, (Lines{"scroll -1 0", "scroll 0 1", "scroll -999 0"}));
  // Resting began with Ctrl-R and is over after the scrolling keys.
  EXPECT_FALSE(input().resting());

  // The long wait keeps the script running while the same command first pauses and then resumes
  // it.
  ScriptInterpreter::start("s", "wait 60\r\n", "");
  input().runMacroAction("{PauseScript}");
  EXPECT_TRUE(ScriptRuntime::instance().paused);
  input().runMacroAction("{PauseScript}");
  EXPECT_FALSE(ScriptRuntime::instance().paused);

  // The mixed spellings show that commands are found whatever the letter case; they are only
  // looked up here, not run.
  for (const char* name :
       {"cycleWindows", "CYCLEWINDOWSREVERSE", "toggleLeftpanel", "toggleRightpanel", "selectAll", "historyPrev",
        "historyNext", "repeatLast", "repeatSecondToLast", "ReturnOrRepeatLast", "lineUp", "bufferBottom"})
    EXPECT_NE(MacroCommand::find(name), nullptr) << name;
}

}  // namespace
}  // namespace kestrane::test
