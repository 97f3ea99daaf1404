// The command line headless: the road of a submitted line, history, modes and the server's lock,
// Esc, focus, repaints and the help balloon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

namespace vk = platform::vk;
using Lines = std::vector<std::string>;

// A macro command that counts its runs. It is found by its name while the object lives, so a test
// creates it before the key that plays it.
class InputRecorder : public MacroCommand {
 public:
  explicit InputRecorder(std::string name) : MacroCommand(std::move(name)) {}
  void execute(std::string) override { ++calls; }
  int calls = 0;
};

class MainInputTest : public InputFixture {
 protected:
  // Building the fixture already tells the server the mode. That line is dropped here so that
  // tests start from an empty list.
  MainInputTest() { sent(); }

  // What a submitted line became: sent to the server, or the script the road started instead.
  std::string road() {
    // Joins sent lines and started scripts with "|" and forgets both, so each call reports only
    // what is new. One empty command and nothing at all both give an empty text; use sent() to
    // tell them apart.
    Lines out = sent();
    for (const std::string& s : scripts->started) out.push_back("script " + s);
    scripts->started.clear();
    std::string all;
    for (const std::string& s : out) all += (all.empty() ? "" : "|") + s;
    return all;
  }
};

TEST_F(MainInputTest, TheFirstSettingsNotificationTellsTheServerTheModeOnce) {
  // The fixture's apply was the first: the skin starts in command mode.
  Settings::instance()->apply(kSettingsAll);
  // A repeated notification is silent, because the mode was told at the first one.
  EXPECT_EQ(sent(), Lines{});
  // A new instance has its first notification still ahead. The mode is changed in between, and
  // just one line is expected, so the change itself sends nothing.
  MainInput::destroyInstance();
  setCommandMode(false);
  MainInput::instance(bottomBar);
  Settings::instance()->apply(kSettingsAll);
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE ON"});
}

// Derives from InputFixture directly, not from MainInputTest, so the mode line sent during set-up
// is still there to be checked.
class MainInputWithoutModeTest : public InputFixture {
 protected:
  MainInputWithoutModeTest() : InputFixture({"CommandInputMode"}) {}
};

TEST_F(MainInputWithoutModeTest, ASkinWithoutTheModeObjectKeepsTheLineInCommandMode) {
  // The line's lookup of it was reported once.
  EXPECT_EQ(boxTexts(), Lines{"Unable to locate skin element [CommandInputMode] in [BottomBar].\n"
                              "Do you want to revert to the default skin?"});
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE OFF"});
  for (int i = 0; i < 32; ++i) enterLine("look");
  // In chat mode each line would have gone out with a quote in front; the bare text shows that
  // command mode holds.
  EXPECT_EQ(sent(), Lines(32, "look"));
}

TEST_F(MainInputTest, ALineTakesItsRoadByModePrefixSlashAndEmptiness) {
  struct Case {
    bool commandMode;
    const char* typed;
    const char* road;
  };
  // Chat mode puts a quote before plain text, but a line that starts with a slash or the script
  // prefix goes unchanged.
  const Case cases[] = {
      {true, "look", "look"},    {true, "", ""},  // an empty command goes as an empty command
      {true, "/who", "/who"},    {false, "look", "'look"},
      {false, "/look", "/look"}, {false, ".hunt", ".hunt"},  // the script prefix goes unchanged (or starts the script)
  };
  for (const Case& c : cases) {
    setCommandMode(c.commandMode);
    enterLine(c.typed);
    const std::string r = road();
    // Either outcome is accepted here: the line sent as typed, or the script started under its
    // name without the prefix.
    if (std::string(c.typed) == ".hunt")
      EXPECT_TRUE(r == ".hunt" || r == "script hunt") << r;
    else
      EXPECT_EQ(r, c.road) << c.typed << " in " << (c.commandMode ? "command" : "chat") << " mode";
    // Whatever road the line took, the edit is empty afterwards.
    EXPECT_EQ(line(), "");
  }
  // Chat mode drops an empty line: nothing goes, the line is still emptied.
  setCommandMode(false);
  type("  ");
  edit().clear();
  // Enter arrives as a character on an emptied line. In command mode the same key sends an empty
  // command.
  input().charTyped('\r');
  EXPECT_EQ(sent(), Lines{});
}

TEST_F(MainInputTest, AnEmptyScriptPrefixMatchesNoLine) {
  // Every text begins with an empty prefix, so a plain starts-with test would take this chat line
  // for a script and leave out its quote.
  Settings::instance()->findSection("scripts")->setAttribute("prefix", "");
  setCommandMode(false);
  enterLine("hello");
  EXPECT_EQ(road(), "'hello");
  Settings::instance()->findSection("scripts")->setAttribute("prefix", "#");
  // The new prefix counts from the next line on, with no settings notification in between.
  enterLine("#go");
  const std::string r = road();
  EXPECT_TRUE(r == "#go" || r == "script go") << r;
}

TEST_F(MainInputTest, VariablesExpandAndTheColonShorthandThinksToWhoIsNamed) {
  defineVariable("who", "bob");
  struct Case {
    const char* option;  // "checked" of "colonThinkTo"; null: absent
    const char* typed;
    const char* sent;
  };
  // What stands before the colon must be one word of letters: a blank (bob smith) or a digit (b0b)
  // leaves the line alone, while the byte \xE9 counts as a letter. An empty name passes and leaves
  // two blanks. Variables expand first, so %who% is already bob when the colon is looked at. An
  // absent option counts as on, and turning it off does not stop the expansion.
  const Case cases[] = {
      {"1", "bob:hi", "think to bob hi"},
      {"1", "bob smith:hi", "bob smith:hi"},
      {"1", ":hi", "think to  hi"},
      {"1", "%who%:hi there", "think to bob hi there"},
      {"1", "Jos\xE9:ol\xE1", "think to Jos\xE9 ol\xE1"},
      {"1", "b0b:hi", "b0b:hi"},
      {nullptr, "bob:hi", "think to bob hi"},
      {"0", "bob:hi", "bob:hi"},
      {"0", "say %who%", "say bob"},
  };
  for (const Case& c : cases) {
    setOption("colonThinkTo", c.option);
    enterLine(c.typed);
    EXPECT_EQ(sent(), Lines{c.sent}) << c.typed;
  }
}

TEST_F(MainInputTest, TheHistoryKeepsFiftyDistinctLinesLongerThanHistMin) {
  input().setHistoryMin(2);
  EXPECT_EQ(input().historyMin(), 2);
  EXPECT_EQ(Settings::instance()->findSection("cmdline")->getAttribute("histMin"), "2");
  // A line must be longer than the minimum: with 2, "ab" is not kept but "abc" is.
  enterLine("ab");
  EXPECT_TRUE(input().history().empty());
  enterLine("abc");
  enterLine("abc");
  EXPECT_EQ(input().history().size(), 1u);
  // Sending a line leaves the cursor at -1, which is no index into the list.
  EXPECT_EQ(input().historyCursor(), -1);
  // These go straight into the history without being sent. With "abc" they make 51, one more than
  // it holds, and the newest stands at the front.
  for (int i = 0; i < 50; ++i) input().addToHistory("line " + std::to_string(i));
  EXPECT_EQ(input().history().size(), 50u);
  EXPECT_EQ(input().history().front(), "line 49");
  EXPECT_EQ(input().history().back(), "line 0");  // "abc" dropped as the oldest
  sent();
}

TEST_F(MainInputTest, TheModeToggleAsksOnceTellsTheServerAndIsStoredInTheToggles) {
  SkinElement* mode = input().modeElement();
  ASSERT_TRUE(input().commandMode());
  // The first switch to chat mode asks; No keeps command mode.
  services.boxes->answerNext(platform::BoxAnswer::No);
  // The queued answer is No, so this click must end in the old mode with nothing told to the
  // server.
  skinHost->engine().click(*mode->object());
  EXPECT_TRUE(input().commandMode());
  EXPECT_EQ(sent(), Lines{});
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Confirm Chat Mode");
  EXPECT_TRUE(services.boxes->shown()[0].request.defaultNo);
  EXPECT_NE(services.boxes->shown()[0].request.text.find("Do you want to switch?"), std::string::npos);
  // Emptied so that the counts below start at zero.
  services.boxes->clear();

  // Yes switches, and the question is not asked again.
  skinHost->engine().click(*mode->object());
  // No answer was queued for this click and the switch went through, so the test's box service
  // answers Yes by itself.
  EXPECT_FALSE(input().commandMode());
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE ON"});
  // The box came up again because the earlier No did not use up the question; the Yes does.
  EXPECT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(Settings::instance()->getMisc("2chathelp"), "");
  // The toggle is stored as "f" for chat mode.
  EXPECT_EQ(Settings::instance()->findEntry("toggles", "CommandInputMode")->getAttribute("state"), "f");
  skinHost->engine().click(*mode->object());
  EXPECT_TRUE(input().commandMode());
  EXPECT_EQ(boxTexts().size(), 1u);  // the command-mode question, once
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE OFF"});
  services.boxes->clear();
  skinHost->engine().click(*mode->object());
  // Both questions have had their Yes, so switching to chat mode again shows no box.
  EXPECT_EQ(boxTexts(), Lines{});
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE ON"});
}

TEST_F(MainInputTest, TheServersPushesLockTheModeUntilTheirLastPop) {
  SkinElement* mode = input().modeElement();
  // Starts in chat mode, the opposite of the skin's start, so that the last pop can be seen to
  // restore the earlier mode and not a default.
  setCommandMode(false);
  input().sendChatMode(false);
  sent();
  input().pushInputState(true);
  EXPECT_TRUE(input().commandMode());
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE OFF"});
  // The argument is the command mode to hold: false is chat. The newest push decides.
  input().pushInputState(false);
  EXPECT_EQ(sent(), Lines{"_STATE CHATMODE ON"});

  skinHost->engine().click(*mode->object());
  EXPECT_EQ(boxTexts(), Lines{"input mode is locked by the server right now" + kMorePopups()});
  EXPECT_FALSE(input().commandMode());  // refused: the flip lands on the mode the server holds
  EXPECT_EQ(sent(), Lines{});

  input().popInputState();
  // The first pop uncovers the push of command mode below it. One push remains, so the lock does
  // too.
  EXPECT_TRUE(input().inputModeLocked());
  EXPECT_TRUE(input().commandMode());
  input().popInputState();
  EXPECT_FALSE(input().inputModeLocked());
  EXPECT_FALSE(input().commandMode());  // as before the first push
  // One line for each pop, since both changed the mode.
  EXPECT_EQ(sent(), (Lines{"_STATE CHATMODE OFF", "_STATE CHATMODE ON"}));
}

TEST_F(MainInputTest, EscStopsWhatRunsAndWithShiftPlaysItsMacroInstead) {
  type("half typed");
  EXPECT_TRUE(press(vk::kEscape));
  EXPECT_EQ(line(), "");
  EXPECT_EQ(links->events, (Lines{"scroll to end", "abort capture"}));

  // Shift-Esc plays its macro ("{PauseScript}" by default) after the same clean-up.
  InputRecorder pause("PauseScript");
  type("more");
  // The last argument of press is Shift; the third is Alt.
  EXPECT_TRUE(press(vk::kEscape, false, false, false, true));
  EXPECT_EQ(pause.calls, 1);
  EXPECT_EQ(line(), "");
  // Two events from the first Esc and two from this one: the clean-up runs before the macro with
  // Shift as well.
  EXPECT_EQ(links->events.size(), 4u);

  // Plain Esc resumes a paused script, else aborts the current one.
  ScriptInterpreter::start("s", "wait 60\r\n", "");
  // The long wait keeps the script alive while the keys below are tried on it.
  ASSERT_NE(ScriptInterpreter::current(), nullptr);
  ScriptInterpreter::setPaused(true);
  press(vk::kEscape);
  EXPECT_FALSE(ScriptRuntime::instance().paused);
  // Resuming uses up this Esc: the script is still there, and it takes a second press to abort it.
  EXPECT_NE(ScriptInterpreter::current(), nullptr);
  press(vk::kEscape);
  // Gives the aborted script a moment of clock time to end before the check.
  services.clock->advance(50);
  EXPECT_EQ(ScriptInterpreter::current(), nullptr);
}

TEST_F(MainInputTest, ModifiersAloneNeverReachTheEditAndAConsumedKeyTypesNothing) {
  // press returns true for a key that was consumed, which means that no character follows it. For
  // the Alt key its own flag is set as well.
  for (int key : {vk::kShift, vk::kControl, vk::kAlt}) EXPECT_TRUE(press(key, false, key == vk::kAlt));
  // A plain letter goes on to its character.
  EXPECT_FALSE(press('L'));
  // Keypad + plays "look\r" (typed at the caret, then sent) and is consumed: nothing follows.
  type("xyz ");
  EXPECT_TRUE(press(vk::kAdd));
  EXPECT_EQ(sent(), Lines{"xyz look"});
  EXPECT_EQ(line(), "");
}

TEST_F(MainInputTest, FocusRequestsWaitTheirTurnAndABlockedOneIsDroppedOnce) {
  window->edit.focused = false;
  // With true the focus is taken at once; with false the request is posted and waits until
  // runPosted.
  input().ensureFocus(true);
  EXPECT_TRUE(window->edit.focused);

  window->edit.focused = false;
  input().ensureFocus(false);
  EXPECT_FALSE(window->edit.focused);
  window->runPosted();
  EXPECT_TRUE(window->edit.focused);

  window->edit.focused = false;
  input().setFocusBlocked(true);
  input().ensureFocus(false);
  window->runPosted();
  EXPECT_FALSE(window->edit.focused);
  EXPECT_TRUE(debugSaid("Take focus blocked"));
  // The block is spent on the one request it drops, so the next request goes through without
  // anyone lifting it.
  EXPECT_FALSE(input().focusBlocked());
  input().ensureFocus(false);
  window->runPosted();
  EXPECT_TRUE(window->edit.focused);

  window->active = false;
  window->edit.focused = false;
  // Even an immediate request is refused while the main window is not active.
  input().ensureFocus(true);
  EXPECT_FALSE(window->edit.focused);
  EXPECT_TRUE(debugSaid("ignoring ensure focus because window not active"));
}

TEST_F(MainInputTest, AWaitingFocusRequestLeavesTheKeyboardToAWindowThatBecameActiveMeanwhile) {
  // The request remembers which top window was active when it was made: 1 here. When its turn
  // comes 2 is active, so it gives way.
  window->activeTop = 1;
  window->edit.focused = false;
  input().ensureFocus(false);
  // A dialog opened and took the keyboard before the request's turn came.
  window->activeTop = 2;
  window->runPosted();
  EXPECT_FALSE(window->edit.focused);

  // A request made while another window is active (a detached window was clicked) still goes on.
  input().ensureFocus(false);
  window->runPosted();
  // Window 2 was active both when asked and now. What matters is a change in between, not which
  // window it is.
  EXPECT_TRUE(window->edit.focused);
}

TEST_F(MainInputTest, AMouseSelectionBecomesThePrimarySelectionAndLeavesTheClipboard) {
  type("say hello");
  input().leftButtonDown(0, false);
  input().leftButtonUp();
  EXPECT_EQ(clipboard->primarySelection(), "") << "a click selects nothing";
  // "say " fills the pixels 0 to 40 and "hello" those from 40 to 90, so 45 falls on the h and the
  // whole word is selected.
  input().leftDoubleClick(45, false);  // characters are 10 pixels wide: on "hello"
  input().leftButtonUp();
  EXPECT_EQ(clipboard->primarySelection(), "hello");
  // Selecting must not overwrite what the user copied earlier: the clipboard changes only on an
  // explicit cut or copy.
  EXPECT_EQ(clipboard->text(), "");
}

TEST_F(MainInputTest, ABurstOfKeysAndChangesCostsOneRepaint) {
  // Forgets the repaints of the set-up.
  window->repaints = 0;
  type("abc");
  press(vk::kLeft, true);
  press(vk::kHome, true);
  input().leftButtonDown(5, false);
  // Changes post a repaint instead of doing it, and while one is waiting further changes add none.
  // The count therefore stays at 0 until the posted work runs.
  EXPECT_EQ(window->repaints, 0);
  window->runPosted();
  EXPECT_EQ(window->repaints, 1);
}

TEST_F(MainInputTest, TheHelpBalloonShowsOnceFiveSecondsInAndAKeyReleasesIt) {
  services.clock->advance(4999);
  // One millisecond short of five seconds, so the next step meets the limit exactly.
  EXPECT_EQ(input().balloon(), nullptr);
  services.clock->advance(1);
  ASSERT_NE(input().balloon(), nullptr);
  // Its bottom edge 10 pixels below the command line's top, at half its left.
  const EdgeRect r = window->rectInMainWindow();
  EXPECT_EQ(window->balloonAt.x, r.left / 2);
  EXPECT_EQ(window->balloonAt.y, r.top + 10 - input().balloon()->height());
  // Showing the balloon asks for a layout, and this is its only event.
  EXPECT_EQ(links->events, Lines{"layout"});
  press('A');
  EXPECT_EQ(input().balloon(), nullptr);
  // The key takes the balloon away but keeps its entry; a click on it removes the entry instead.
  EXPECT_EQ(Settings::instance()->getMisc("inputhelp"), "y");  // released, not forgotten
  // Once per run: a pop of the server's hold does not bring it back.
  input().pushInputState(true);
  input().popInputState();
  EXPECT_EQ(input().balloon(), nullptr);
}

TEST_F(MainInputTest, AClickOnTheBalloonForgetsItForGood) {
  services.clock->advance(5000);
  ASSERT_NE(input().balloon(), nullptr);
  input().onMouseUp(input().balloon(), 1, 0, 0);
  EXPECT_EQ(input().balloon(), nullptr);
  // The entry itself is gone, not just set to another value.
  EXPECT_EQ(Settings::instance()->findEntry("misc", "inputhelp"), nullptr);
}

TEST_F(MainInputTest, NoBalloonWithoutAConnectionOrOnceDismissed) {
  // Without a line writer there is no connection, so the five seconds pass with no balloon.
  ServerInterface::instance().setLineWriter(nullptr);
  services.clock->advance(5000);
  EXPECT_EQ(input().balloon(), nullptr);
  ServerInterface::instance().setLineWriter(&lines);
  // The connection is back by now, so it is the missing entry that has to keep the balloon away.
  Settings::instance()->removeMisc("inputhelp");
  input().pushInputState(true);
  input().popInputState();
  EXPECT_EQ(input().balloon(), nullptr);
}

TEST_F(MainInputTest, TheLineSitsOverPresetInputBoxWithItsEditCentred) {
  EdgeRect box;
  bottomBar->findChild("PresetInputBox", true)->position(bottomBar, box);
  input().layout(bottomBar, 3, 4);
  // The offsets 3 and 4 move both edges of the box, so its size stays the same.
  EXPECT_EQ(window->rect(), (EdgeRect{box.left + 3, box.top + 4, box.right + 3, box.bottom + 4}));
  const int height = input().font()->textHeight();
  EXPECT_EQ(window->editHeight, height);
  // The edit is as high as its text, and half of the remaining height goes above it. The integer
  // division leaves an odd pixel below.
  EXPECT_EQ(window->editY, (box.height() - height) / 2);
}

TEST_F(MainInputTest, InsertTextReplacesTheSelectionWithLineEndsAsBlanks) {
  type("say xx now");
  // With true the caret moves and drops the selection; with false it extends it. Moving to 4 and
  // then to 6 selects the two characters "xx".
  edit().moveCaret(4, true);
  edit().moveCaret(6, false);
  // The carriage return and the line feed become one blank each, hence two in the result. Pasting
  // with the middle button gives one blank for the same text.
  input().insertText("one\r\ntwo");
  EXPECT_EQ(line(), "say one  two now");
  // The second argument is the caret's place, and -1 puts it after the last character.
  input().setLineText("abc", 1);
  EXPECT_EQ(edit().caret(), 1);
  input().setLineText("abc", -1);
  EXPECT_EQ(edit().caret(), 3);
}

TEST_F(MainInputTest, TheRightButtonOffersTheSettingsOfTheLine) {
  // The answer is queued first, because the menu takes it while rightButtonUp is still running.
  skinWindows.menuAnswers.push_back(MainInput::kSettingsMenuId);
  input().rightButtonUp({5, 5});
  EXPECT_EQ(skinWindows.menusShown, 1);
  EXPECT_EQ(links->events, Lines{"command input dialog"});
}

TEST_F(MainInputTest, TheRightButtonCutsCopiesPastesAndSelectsAllOfTheLine) {
  // Queues the choice and opens the menu at a fixed point; 0 chooses nothing.
  const auto menuAnswered = [&](int id) {
    skinWindows.menuAnswers.push_back(id);
    input().rightButtonUp({5, 5});
  };
  const auto offered = [&](int id) { return skinWindows.lastMenu.offers(id); };

  // An empty line and an empty clipboard: only the settings are there to choose.
  menuAnswered(0);
  // With no text in the line, no selection and an empty clipboard, none of the four edit entries
  // has anything to work on.
  EXPECT_FALSE(offered(MainInput::kCutMenuId) || offered(MainInput::kCopyMenuId) || offered(MainInput::kPasteMenuId) ||
               offered(MainInput::kSelectAllMenuId));
  EXPECT_TRUE(offered(MainInput::kSettingsMenuId));

  type("say hello");
  menuAnswered(MainInput::kSelectAllMenuId);
  EXPECT_EQ(edit().selectedText(), "say hello");
  menuAnswered(MainInput::kCopyMenuId);
  EXPECT_EQ(clipboard->text(), "say hello");
  // Selects the characters 4 to 8, "hello", for the cut.
  edit().moveCaret(4, true);
  edit().moveCaret(9, false);
  menuAnswered(MainInput::kCutMenuId);
  EXPECT_EQ(line(), "say ");
  EXPECT_EQ(clipboard->text(), "hello");
  menuAnswered(MainInput::kPasteMenuId);
  EXPECT_TRUE(offered(MainInput::kPasteMenuId));
  // The cut left the caret after "say ", so pasting there restores the line.
  EXPECT_EQ(line(), "say hello");
  EXPECT_EQ(sent(), Lines{}) << "nothing went to the game";
}

TEST_F(MainInputTest, TheMiddleButtonPutsThePrimarySelectionInAtThePointerWithoutSendingIt) {
  type("say  now");
  clipboard->setPrimarySelection("one\r\ntwo");
  // The clipboard holds a different text, so the result shows which of the two was used.
  clipboard->setText("clipboard");
  // Pixel 45 gives caret position 4, after "say " and before the second blank. The line end inside
  // the text becomes a single blank and does not submit the line.
  input().middleButtonUp(45);  // characters are 10 pixels wide: between the two blanks
  EXPECT_EQ(line(), "say one two now");
  EXPECT_EQ(sent(), Lines{});
  // Nothing selected anywhere: nothing changes.
  clipboard->setPrimarySelection("");
  input().middleButtonUp(0);
  EXPECT_EQ(line(), "say one two now");
}

TEST_F(MainInputTest, RestModeKeepsTheCharacterAwakeUntilAKey) {
  input().enterRestMode();
  EXPECT_EQ(streams->shown, Lines{"[smain] [Entering rest mode - press any key to resume.]"});
  // One "experience" goes out for each two minutes of rest.
  services.clock->advance(120000);
  EXPECT_EQ(sent(), Lines{"experience"});
  services.clock->advance(120000);
  EXPECT_EQ(sent(), Lines{"experience"});
  press('A');
  EXPECT_FALSE(input().resting());
  EXPECT_EQ(streams->shown.back(), "[smain] [Leaving rest mode.]");
  // Time for two more rounds: none is sent, so leaving rest mode has stopped the timer.
  services.clock->advance(240000);
  EXPECT_EQ(sent(), Lines{});
  input().leaveRestMode();  // not resting: says nothing
  // Just the entering and the leaving message: the extra call added nothing.
  EXPECT_EQ(streams->shown.size(), 2u);
}

}  // namespace
}  // namespace kestrane::test
