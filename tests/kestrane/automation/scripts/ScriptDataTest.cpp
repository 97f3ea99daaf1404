/*
 * Runs small scripts that change data: the counter, the settings' variables and the highlight,
 * name and ignore lists; it also checks the lookup of commands by verb. A test passes script text
 * to run(), then compares the settings' markup, the shown messages and the number of applies. The
 * fake clock stands still until serve() moves it, so a script stops at a put or after 102 lines
 * and the test can look at the state between passes. Highlight changes made in one pass lead to
 * one apply.
 */
#include <gtest/gtest.h>

#include <climits>

#include "kestrane/automation/scripts/ScriptCommand.h"
#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class ScriptDataTest : public ScriptFixture {};

// Arithmetic keeps the low 32 bits: 65536 * 65536 is 2^32, which leaves 0, and INT_MIN divided by
// -1 stays INT_MIN. A number given to set is clamped instead, so 99999999999 becomes INT_MAX.
// After an error the counter keeps its last value, 5 in both error cases.
TEST_F(ScriptDataTest, TheCounterWrapsAs32BitsAndRefusesWhatItCannotDo) {
  struct Case {
    const char* lines;  // Counter arguments, one per line
    std::int32_t expected;
    const char* error;  // the script's error, or null
  };
  const Case cases[] = {
      {"set 5\nadd", 6, nullptr},
      {"set 5\nsubtract 3", 2, nullptr},
      {"set 5\nSUBTRACT", 4, nullptr},
      {"set 7\nmultiply 6\ndivide 4", 10, nullptr},
      {"set -7\ndivide 2", -3, nullptr},  // toward zero
      {"set x", 0, nullptr},
      {"reset 5", 5, nullptr},  // "set" is searched anywhere in the text
      {"set 2147483647\nadd 1", INT_MIN, nullptr},
      {"set -2147483648\nsubtract 1", INT_MAX, nullptr},
      {"set -2147483648\ndivide -1", INT_MIN, nullptr},
      {"set 65536\nmultiply 65536", 0, nullptr},
      {"set 99999999999", INT_MAX, nullptr},
      {"set -99999999999", INT_MIN, nullptr},
      {"set 5\ndivide 0", 5, "counter divide by zero"},
      {"set 5\nreset", 5, "unrecognized counter argument"},
  };
  for (const Case& c : cases) {
    std::string script;
    std::string lines = c.lines;
    for (std::size_t start = 0; start < lines.size();) {
      // On the last line find() gives npos, which min() cuts to the text's length; start then
      // lands past the end and the loop stops. "set 5\nadd" becomes "counter set 5\ncounter
      // add\n".
      const std::size_t end = std::min(lines.find('\n', start), lines.size());
      script += "counter " + lines.substr(start, end - start) + "\n";
      start = end + 1;
    }
    output->shown.clear();
    // The save runs only if the lines before it succeeded, so savedText is compared just for the
    // cases without an error.
    run(script + "save %c%");
    EXPECT_EQ(scriptValues().counter, c.expected) << c.lines;
    const Lines s = shown();
    if (c.error != nullptr) {
      ASSERT_FALSE(s.empty());
      // rfind with position 0 tests for a prefix, which leaves the line number in the message out
      // of the comparison.
      EXPECT_EQ(s[0].rfind(std::string("Script error[") + c.error + "]", 0), 0u) << c.lines;
    } else {
      EXPECT_EQ(scriptValues().savedText, std::to_string(c.expected)) << c.lines;
    }
  }
  // Every script starts from 0.
  run("save [%c%]");
  EXPECT_EQ(scriptValues().savedText, "[0]");
}

TEST_F(ScriptDataTest, SetVariableAndDeleteVariableEditTheSettingsVariables) {
  // One blank separates name and value, so the second blank in "target  big rat" belongs to the
  // value. Quotes allow blanks in a name. DeleteVariable takes its first argument only: "target"
  // after "two words" is ignored and stays in the settings.
  run("setVariable target  big rat\n"
      "setVariable \"two words\" value here\n"
      "setVariable target rat\n"
      "echo [%target%]\n"
      "DeleteVariable \"two words\" target\n"
      "DeleteVariable nothing\n"
      "setVariable");
  EXPECT_EQ(section("vars"), "<v name=\"target\" value=\"rat\"/>");
  EXPECT_EQ(shown(),
            (Lines{"setVariable: target= big rat", "setVariable: two words=value here", "setVariable: target=rat",
                   "[rat]", "DeleteVariable: two words sucessfully deleted.", "DeleteVariable: nothing not found.",
                   "Script error[setVariable: too few arguements] near line 7", "[script aborted]"}));

  output->shown.clear();
  run("DeleteVariable");
  EXPECT_EQ(shown(),
            (Lines{"Script error[DeleteVariable: Missing variable name to delete.] near line 1", "[script aborted]"}));
}

TEST_F(ScriptDataTest, HighlightCommandsAddAndDeleteEntriesAndApplyOnceAPass) {
  // The comma makes Settings::instance() run before applies is read, so an apply caused by that
  // call is already part of before.
  const int before = (Settings::instance(), applies);
  // Parameter names ignore case. A palette number 3 is stored as @3, while @5 and #00ff80 stay as
  // written, and an entry without forecolor gets @0. A refused line adds no entry and shows a
  // message, but the script goes on to the next line.
  run("AddtoHighlightStrings string=\"a b\" forecolor=3\n"
      "AddtoHighlightNames STRING=Bob backcolor=#00ff80 highlightentireline=true matchpartialword=false\n"
      "AddtoIgnores string=spam ignorecase=false notonwordboundary=false forecolor=@5\n"
      "AddtoHighlightStrings forecolor=2\n"
      "AddtoHighlightStrings string=bad forecolor=#12345\n"
      "AddtoHighlightStrings string=bad forecolor=12\n"
      "DeleteFromHighlightStrings string=nothing\n"
      "put look\n");
  EXPECT_EQ(section("strings"), "<h text=\"a b\" color=\"@3\" word=\"y\" case=\"y\"/>");
  EXPECT_EQ(section("names"), "<h text=\"Bob\" color=\"@0\" bgcolor=\"#00ff80\" line=\"y\" case=\"y\"/>");
  EXPECT_EQ(section("ignores"), "<h text=\"spam\" color=\"@5\"/>");
  EXPECT_EQ(shown(), (Lines{"AddtoHighlightStrings: a b successfully added.",
                            "AddtoHighlightNames: Bob successfully added.", "AddtoIgnores: spam successfully added.",
                            "AddtoHighlightStrings: called with no STRING= parameter present!",
                            "invalid hexadecimal color in [#12345].", "invalid color palette number in [12].",
                            "DeleteFromHighlightStrings: nothing not found."}));
  // Applied once, when the pass stopped at the Put.
  EXPECT_EQ(applies, before + 1);

  // Lets the pending put go out, so the first script is finished before the next one starts.
  serve({"+100"});
  run("DeleteFromHighlightNames string=Bob\nDeleteFromIgnores string=\"spam\"");
  EXPECT_EQ(section("names"), "");
  EXPECT_EQ(section("ignores"), "");
  // Two deletions in one pass again add a single apply.
  EXPECT_EQ(applies, before + 2);
}

// A palette number is good when its entry has a colour, black included; an entry without one is not.
TEST_F(ScriptDataTest, APaletteNumberIsGoodWhenItsEntryHasAColorBlackIncluded) {
  Settings* settings = Settings::instance();
  settings->findEntry("palette", "4")->setAttribute("color", "#000000");
  // The entry itself stays; it is the empty color that makes number 6 invalid.
  settings->findEntry("palette", "6")->setAttribute("color", "");
  run("AddtoHighlightStrings string=dark forecolor=4\nAddtoHighlightStrings string=none forecolor=6\nput look\n");
  EXPECT_EQ(section("strings"), "<h text=\"dark\" color=\"@4\" word=\"y\" case=\"y\"/>");
  EXPECT_EQ(shown(),
            (Lines{"AddtoHighlightStrings: dark successfully added.", "invalid color palette number in [6]."}));
}

TEST_F(ScriptDataTest, AScriptAddingHighlightsInALoopAppliesTheSettingsOncePerPass) {
  const int before = (Settings::instance(), applies);
  // The counter in w%c% gives each turn a new text, so the number of entries equals the number of
  // finished turns.
  run("counter set 0\nloop:\ncounter add\nAddtoHighlightStrings string=w%c% forecolor=1\ngoto loop");
  // The loop runs until the pass yields after 102 lines: 33 entries, one apply.
  EXPECT_EQ(Settings::instance()->findSection("strings")->childCount(), 33);
  EXPECT_EQ(applies, before + 1);
  serve({"+1000"});
  // Two lines come before the loop's body and each turn takes three: 2 + 33 * 3 = 101 fits in the
  // first 102 lines, and 2 + 67 * 3 = 203 in the 204 of two passes.
  EXPECT_EQ(Settings::instance()->findSection("strings")->childCount(), 67);
  EXPECT_EQ(applies, before + 2);
  // The loop has no end of its own, so the test has to abort it.
  ScriptInterpreter::abortCurrent();
}

TEST_F(ScriptDataTest, ADuplicateVerbKeepsTheFirstCommand) {
  struct Twice : ScriptCommand {
    // Constructing a command registers its verb. "ECHO" collides with the existing "echo" because
    // verbs are compared without regard to case.
    Twice() : ScriptCommand("ECHO") {}
    bool execute(ScriptInterpreter&, std::string_view) override { return true; }
  };
  ScriptCommand* first = ScriptCommand::find("echo");
  {
    Twice twice;
    EXPECT_EQ(ScriptCommand::find("echo"), first);
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].rfind("duplicate script command handler for ECHO", 0), 0u);
  }
  // Destroying the refused duplicate must leave the first command registered under the shared
  // verb.
  EXPECT_EQ(ScriptCommand::find("echo"), first);
}

}  // namespace
}  // namespace kestrane::test
