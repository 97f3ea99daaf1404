// Macros on keys: the key map from the settings' sets, and what an action text does to the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

namespace vk = platform::vk;
using Lines = std::vector<std::string>;

class MacroRecorder : public MacroCommand {
 public:
  explicit MacroRecorder(std::string name) : MacroCommand(std::move(name)) {}
  void execute(std::string argument) override { arguments.push_back(std::move(argument)); }
  Lines arguments;
};

class MacroKeysTest : public InputFixture {
 protected:
  MacroKeysTest() { sent(); }

  // Binds key to action in set id (made when missing) and reloads the key map.
  void bind(const std::string& set, const std::string& key, const std::string& action) {
    TeskDomNode* keys = Settings::instance()->findEntry("macros", set);
    ASSERT_NE(keys, nullptr);
    auto k = TeskDomNode::createElement("k");
    k->setAttribute("key", key);
    k->setAttribute("action", action);
    keys->appendChild(std::move(k));
    input().loadMacros(Settings::instance()->findSection("macros"));
  }
  void useSet(const std::string& id) {
    Settings::instance()->findSection("macros")->setAttribute("set", id);
    input().loadMacros(Settings::instance()->findSection("macros"));
  }
  // The line with "|" at the caret.
  std::string lineWithCaret() {
    std::string l = line();
    l.insert(static_cast<std::size_t>(edit().caret()), "|");
    return l;
  }
  void play(const std::string& text, const std::string& action, int selectFrom = -1, int selectTo = -1) {
    input().setLineText(text, -1);
    if (selectFrom >= 0) {
      edit().moveCaret(selectFrom, true);
      edit().moveCaret(selectTo, false);
    }
    input().runMacroAction(action);
  }
};

TEST_F(MacroKeysTest, TheDefaultSetBindsItsKeysByName) {
  EXPECT_EQ(input().boundKeys(), 63u);
  // Keypad 8 (Num Lock off) clears the line and goes north; the dedicated Up arrow is history.
  type("half typed");
  EXPECT_TRUE(press(vk::kUp));
  EXPECT_EQ(sent(), Lines{"n"});
  EXPECT_EQ(line(), "");
  ASSERT_NE(input().findKeyBinding("UP"), nullptr);
  EXPECT_EQ(*input().findKeyBinding("UP"), "{HistoryPrev}");
  EXPECT_EQ(*input().findKeyBinding("Alt-Ctrl-E"), "{ExportDialog}");
  EXPECT_EQ(input().findKeyBinding("Ctrl-Alt-E"), nullptr);
  // Num Lock on: the keypad's digits are typed.
  EXPECT_FALSE(press(vk::kNumpad0 + 8));
}

TEST_F(MacroKeysTest, TheActiveSetReplacesOnlyTheKeysItBinds) {
  bind("1", "Alt-C", "mine\\r");
  useSet("1");
  EXPECT_EQ(input().boundKeys(), 63u);
  EXPECT_EQ(*input().findKeyBinding("Alt-C"), "mine\\r");
  EXPECT_EQ(*input().findKeyBinding("Alt-D"), "\\xxml toggle dialogs\\r");
  press('C', false, true);
  EXPECT_EQ(sent(), Lines{"mine"});
  // Within one set a later duplicate wins.
  bind("1", "Alt-C", "later");
  EXPECT_EQ(*input().findKeyBinding("Alt-C"), "later");
}

TEST_F(MacroKeysTest, AMissingSetSaysSoAndKeepsWhatWasLoaded) {
  useSet("7");  // exists, empty
  EXPECT_EQ(boxTexts(), Lines{});
  useSet("12");
  EXPECT_EQ(boxTexts(), Lines{"key set not found" + kMorePopups()});
  EXPECT_EQ(input().boundKeys(), 63u);
}

TEST_F(MacroKeysTest, AnActionTypesAtTheSelectionAndTheAtSignPlacesTheCaret) {
  struct Case {
    const char* line;
    int from, to;  // selection, -1 for none (caret at the end)
    const char* action;
    const char* result;  // "|" marks the caret
  };
  const Case cases[] = {
      {"", -1, -1, "say @ to you", "say | to you"},
      {"ab", -1, -1, "cd", "abcd|"},
      {"a XX b", 2, 4, "yy", "a yy| b"},
      {"a XX b", 2, 4, "", "a |XX b"},
      {"a XX b", 2, 4, "\\x", "|XX"},  // \x alone leaves the selection as the whole line
      {"a XX b", 2, 4, "\\xnew@", "new|"},
      {"", -1, -1, "one\\qtwo", "onetwo|"},  // an unknown escape drops both characters
      {"", -1, -1, "end\\", "end|"},         // as does a backslash at the end
      {"", -1, -1, "a@b@c", "a|b@c"},
      {"", -1, -1, "a\\@b", "ab|"},  // an escaped at sign is an unknown escape: no caret mark
      // A name no command bears does nothing to the line.
      {"x", -1, -1, "{nosuch} here", "x|"},
      {"x", -1, -1, "{}", "x|"},
  };
  for (const Case& c : cases) {
    play(c.line, c.action, c.from, c.to);
    EXPECT_EQ(lineWithCaret(), c.result) << c.action;
  }
  EXPECT_EQ(sent(), Lines{});
  EXPECT_TRUE(debugSaid("no macro command {nosuch}"));
}

TEST_F(MacroKeysTest, BackslashRSendsTheWholeLineIntoTheHistoryAndEmptiesIt) {
  play("say hi", "\\r");
  play("a XX b", "yy\\r", 2, 4);
  play("", "one\\rtwo\\r");
  play("", "\\r");  // an empty line still goes
  EXPECT_EQ(sent(), (Lines{"say hi", "a yy b", "one", "two", ""}));
  EXPECT_EQ(line(), "");
  EXPECT_EQ(input().history().front(), "two");
  // The chat-mode quote is not applied to what a macro sends.
  setCommandMode(false);
  play("", "grin\\r");
  EXPECT_EQ(sent(), Lines{"grin"});
}

TEST_F(MacroKeysTest, BackslashPWaitsOneSecondAndEachPauseResumesInTurn) {
  play("", "one\\ptwo\\r");
  EXPECT_EQ(line(), "one");
  EXPECT_EQ(input().pausedActions(), 1u);
  services.clock->advance(999);
  EXPECT_EQ(sent(), Lines{});
  // A key meanwhile runs normally.
  type("!");
  services.clock->advance(1);
  EXPECT_EQ(sent(), Lines{"one!two"});
  EXPECT_EQ(input().pausedActions(), 0u);

  // Two paused actions: each timer resumes the oldest remainder, which may pause again.
  play("", "a\\pb\\pc\\r");
  play("", "x\\py\\r");
  EXPECT_EQ(line(), "x");
  services.clock->advance(1000);
  EXPECT_EQ(sent(), Lines{"xby"});
  services.clock->advance(1000);
  EXPECT_EQ(sent(), Lines{"c"});
  EXPECT_EQ(input().pausedActions(), 0u);
}

TEST_F(MacroKeysTest, BracedCommandsRunByNameWithTheRestAsArgument) {
  MacroRecorder set("MacroSetTest");
  play("kept", "{macrosettest}2");
  play("kept", "{MACROSETTEST} with blank");
  EXPECT_EQ(set.arguments, (Lines{"2", " with blank"}));
  EXPECT_EQ(line(), "kept");
  // "{=name}" starts that stored script, and the line stays.
  play("kept", "{=hunt}ignored");
  EXPECT_EQ(scripts->started, Lines{});
  EXPECT_EQ(line(), "kept");
  // What a braced command leaves after \x is still a braced command.
  play("kept", "\\x{MacroSetTest}3");
  EXPECT_EQ(set.arguments.back(), "3");
}

TEST_F(MacroKeysTest, TheScriptPromptAsksBeforeTheActionPlays) {
  bind("0", "F2", "say \\?\\r");
  window->promptReply = "hello";
  press(vk::kF1 + 1);
  EXPECT_EQ(window->prompts, Lines{"say \\?\\r"});
  EXPECT_EQ(sent(), Lines{"say hello"});
  window->promptReply.reset();
  type("typed");
  press(vk::kF1 + 1);
  EXPECT_EQ(sent(), Lines{});
  EXPECT_EQ(line(), "typed");
  // The reply holds at most 999 bytes.
  bind("0", "F3", "\\?\\r");
  window->promptReply = std::string(1200, 'r');
  edit().clear();
  press(vk::kF1 + 2);
  EXPECT_EQ(sent().at(0).size(), 999u);
}

}  // namespace
}  // namespace kestrane::test
