/*
 * Runs short scripts against a recorded server link and checks what each verb sends and shows.
 * Every table row is one test: the script starts, the row's events are then played in order, and
 * the commands and messages collected by the fixture are compared with the row. Time moves only
 * through events, so delays are tested to the millisecond without real waiting. A new verb or edge
 * case needs just another row, with both expected lists complete.
 */
#include <gtest/gtest.h>

#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// One script, the server's events, the commands it sends and the messages it shows.
struct VerbCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  const char* script;
  // Available to the script as %0% for the whole text and %1% onwards for single words; quotes
  // keep words together, and an empty pair still counts as an argument.
  const char* arguments;
  // Played in order after the script has started. "+100" lets 100 ms pass, "> text" is a line from
  // the server, and "prompt" and "nav" are the server's signals. An empty list means the script
  // must end without outside help.
  Lines events;
  // Includes the scripting state commands, not just those the script itself asks for.
  Lines sent;
  // Holds echoed text, error messages and the closing line. An empty list means that the script
  // must still be waiting when the events run out.
  Lines shown;
};

// Expected only in rows whose script has to wait for something. A script that runs to its end or
// fails without waiting sends neither state command.
const std::string kVerbsScriptingOn = "_state scripting on";
// Follows an abort as well as a normal end; a row without it leaves its script waiting.
const std::string kVerbsScriptingOff = "_state scripting off";
const std::string kDone = "[script done]";
// Comes after the error message that stopped the script, and takes the place of the done line.
const std::string kAborted = "[script aborted]";

// The fixture is a test class already, so only the parameter interface is added. Each row gets a
// fresh fixture object.
class ScriptVerbsTest : public ScriptFixture, public ::testing::WithParamInterface<VerbCase> {};

TEST_P(ScriptVerbsTest, SendsAndShows) {
  const VerbCase& c = GetParam();
  // Must come before the events: a prompt or a delay counts only for a script that is already
  // running.
  run(c.script, c.arguments);
  // In the row Move, the first prompt comes before "nav" and does not count, and 500 ms alone
  // change nothing. The prompt after "nav" ends the move, and 100 ms later "look" is sent.
  serve(c.events);
  // The whole list is compared, so a command sent too early, twice or in the wrong order fails the
  // row.
  EXPECT_EQ(link->sent, c.sent);
  EXPECT_EQ(shown(), c.shown);
}

// Many delays are tested by two rows, one just short of the limit and one on it: at 99 ms put has
// sent nothing, at 100 ms it has. Delays add up, so "pause 0" before a put needs 10 + 100 = 110
// ms. The line in an error is one past the failing line unless that is the last: UnknownVerb fails
// on its second line and reports 3, Debug on its fifth and last and reports 5. Match ignores case,
// while MatchRE does not unless the expression ends in "/i".
const VerbCase kVerbCases[] = {
    // Put waits 100 ms, then sends through the user's road.
    {"Put", "put look\nPUT north", "", {"+99"}, {kVerbsScriptingOn}, {}},
    {"PutSends",
     "put look\nPUT north",
     "",
     {"+100", "+100"},
     {kVerbsScriptingOn, "look", "north", kVerbsScriptingOff},
     {kDone}},
    {"PutCheater",
     "put _give all",
     "",
     {"+100"},
     {kVerbsScriptingOn, "_cheater _give all", kVerbsScriptingOff},
     {kDone}},
    // Move sends at once and goes on after "nav" and the prompt that follows it.
    {"Move",
     "move north\nput look",
     "",
     {"prompt", "nav", "+500", "prompt", "+100"},
     {kVerbsScriptingOn, "north", "look", kVerbsScriptingOff},
     {kDone}},
    {"NextRoom",
     "nextroom\nput look",
     "",
     {"prompt", "nav", "prompt", "+100"},
     {kVerbsScriptingOn, "look", kVerbsScriptingOff},
     {kDone}},
    {"NextRoomWaitsForNav", "nextroom\nput look", "", {"prompt", "+5000"}, {kVerbsScriptingOn}, {}},
    // Wait: a number of seconds, or the next prompt.
    {"WaitPrompt",
     "wait\nput x",
     "",
     {"+9000", "prompt", "+100"},
     {kVerbsScriptingOn, "x", kVerbsScriptingOff},
     {kDone}},
    {"WaitZero", "wait 0\nput x", "", {"prompt", "+100"}, {kVerbsScriptingOn, "x", kVerbsScriptingOff}, {kDone}},
    {"WaitSeconds", "wait 2\nput x", "", {"+1999"}, {kVerbsScriptingOn}, {}},
    {"WaitSecondsEnd", "wait 2\nput x", "", {"+2000", "+100"}, {kVerbsScriptingOn, "x", kVerbsScriptingOff}, {kDone}},
    {"WaitNegativeIsThePrompt",
     "wait -5\nput x",
     "",
     {"prompt", "+100"},
     {kVerbsScriptingOn, "x", kVerbsScriptingOff},
     {kDone}},
    // Pause: one second by default; no time at all still waits 10 ms.
    {"Pause", "pause\nput x", "", {"+999"}, {kVerbsScriptingOn}, {}},
    {"PauseEnd", "pause\nput x", "", {"+1000", "+100"}, {kVerbsScriptingOn, "x", kVerbsScriptingOff}, {kDone}},
    {"PauseZero", "pause 0\nput x", "", {"+110"}, {kVerbsScriptingOn, "x", kVerbsScriptingOff}, {kDone}},
    {"PauseWord", "pause soon\nput x", "", {"+110"}, {kVerbsScriptingOn, "x", kVerbsScriptingOff}, {kDone}},
    {"PauseNegative", "pause -3\nput x", "", {"+110"}, {kVerbsScriptingOn, "x", kVerbsScriptingOff}, {kDone}},
    // WaitFor: a text in any case, then the next prompt.
    {"WaitFor",
     "waitfor You see\nput x",
     "",
     {"> nothing", "prompt", "> YOU SEE a cat", "+500", "prompt", "+100"},
     {kVerbsScriptingOn, "x", kVerbsScriptingOff},
     {kDone}},
    {"WaitForRE", "waitforre /^You see/\nput x", "", {"> you see", "prompt", "+100"}, {kVerbsScriptingOn}, {}},
    {"WaitForREHit",
     "waitforre /^You see/\nput x",
     "",
     {"> You see", "prompt", "+100"},
     {kVerbsScriptingOn, "x", kVerbsScriptingOff},
     {kDone}},
    {"WaitForREIgnoringCase",
     "waitforre /^you SEE/i\nput x",
     "",
     {"> You see", "prompt", "+100"},
     {kVerbsScriptingOn, "x", kVerbsScriptingOff},
     {kDone}},
    {"WaitForRENoSlash",
     "waitforre abc",
     "",
     {},
     {},
     {"Script error[Regular expressions must start with a slash.] near line 1", kAborted}},
    {"WaitForRENoEnd",
     "waitforre /abc",
     "",
     {},
     {},
     {"Script error[Regular expressions must end with either \"/\" or \"/i\".] near line 1", kAborted}},
    {"WaitForREBadExpression",
     "echo a\nwaitforre /a(b/",
     "",
     {},
     {},
     {"a",
      "Script error[bad regular expression /a(b/: Unmatched marking parenthesis ( or \\(.  The error occurred while parsing the "
      "regular expression: 'a(b>>>HERE>>>'.] near line 2",
      kAborted}},
    // Match and MatchRE: the first pending entry a line satisfies runs its label.
    {"Match",
     "match done: You finish\nmatch other nothing\nmatchwait\nother:\nput no\ndone:\nput yes",
     "",
     {"> you finish the job", "+100"},
     {kVerbsScriptingOn, "yes", kVerbsScriptingOff},
     {kDone}},
    {"MatchRE",
     "matchre done /You finish/\nmatchwait\ndone:\nput yes",
     "",
     {"> you finish", "+500"},
     {kVerbsScriptingOn},
     {}},
    {"MatchREHit",
     "matchre done /You (fin)?ish/\nmatchwait\ndone:\nput yes",
     "",
     {"> You ish", "+100"},
     {kVerbsScriptingOn, "yes", kVerbsScriptingOff},
     {kDone}},
    {"MatchWithoutText",
     "match done",
     "",
     {},
     {},
     {"Script error[match requires label and search string] near line 1", kAborted}},
    {"MatchMissingLabel",
     "match nowhere text\ndone:",
     "",
     {},
     {},
     {"Script error[match label nowhere not found] near line 2", kAborted}},
    // Goto; a missing label goes to "labelerror" when the script has one.
    {"Goto", "goto end\nput a\nend:\nput b", "", {"+100"}, {kVerbsScriptingOn, "b", kVerbsScriptingOff}, {kDone}},
    {"GotoLabelError",
     "goto nowhere\nput a\n LabelError: \nput b",
     "",
     {"+100"},
     {kVerbsScriptingOn, "b", kVerbsScriptingOff},
     {kDone}},
    {"GotoMissing",
     "put a\ngoto nowhere",
     "",
     {"+100"},
     {kVerbsScriptingOn, "a", kVerbsScriptingOff},
     {"Script error[goto label (nowhere) not found.] near line 2", kAborted}},
    {"GotoWithoutLabel", "goto", "", {}, {}, {"Script error[missing goto label] near line 1", kAborted}},
    {"Exit", "echo one\nexit\necho two", "", {}, {}, {"one", kDone}},
    // Echo shows markup; text that is not markup is shown as it stands.
    {"Echo", "echo <b>bold</b> &amp; more\necho a < b", "", {}, {}, {"bold & more", "a < b", kDone}},
    {"Shift",
     "shift\necho [%0%][%1%][%2%]\nshift\necho [%0%][%1%]",
     "one two",
     {},
     {},
     {"[two ][two][]", "[][]", kDone}},
    {"ArgumentsLoseUnderscoresAndDots", "echo [%0%][%1%][%2%]", "a_b c.d", {}, {}, {"[a_b c.d][a b][c d]", kDone}},
    {"QuotedArguments", "echo [%1%][%2%][%3%]", "\"two words\" \"\" x", {}, {}, {"[two words][][x]", kDone}},
    {"Save",
     "save \"two words\" rest\necho %s\nsave two words\necho %s\nsave\necho [%s%]",
     "",
     {},
     {},
     {"two words", "two", "[]", kDone}},
    {"IfArguments",
     "if_2 echo two\nif_1 echo one\nif_0 echo any\nif_3 echo three",
     "a b",
     {},
     {},
     {"two", "one", "any", kDone}},
    {"IfNoArguments", "if_0 echo any\nif_1 if_0 echo nested\necho end", "", {}, {}, {"end", kDone}},
    {"IfNested", "if_1 if_2 echo deep\nif_1 if_1 echo shallow", "a", {}, {}, {"shallow", kDone}},
    {"Debug",
     "debug off\nsetVariable a b\ndebug on\nsetVariable c d\nDEBUG maybe",
     "",
     {},
     {},
     {"setVariable: c=d", "Script error[Usage: debug on/off] near line 5", kAborted}},
    {"Counter", "counter set 2\nCOUNTER multiply 21\necho %c", "", {}, {}, {"42", kDone}},
    {"SetVariable", "setVariable x 5\necho [%x%]", "", {}, {}, {"setVariable: x=5", "[5]", kDone}},
    {"DeleteVariable",
     "setVariable x 5\ndeleteVariable x\necho [%x%]",
     "",
     {},
     {},
     {"setVariable: x=5", "DeleteVariable: x sucessfully deleted.", "[%x%]", kDone}},
    {"AddtoHighlightStrings",
     "AddtoHighlightStrings string=rat forecolor=#ff0000\nDeleteFromHighlightStrings string=rat",
     "",
     {},
     {},
     {"AddtoHighlightStrings: rat successfully added.", "DeleteFromHighlightStrings: rat successfully deleted.",
      kDone}},
    {"UnknownVerb",
     "echo fine\n  Fr&ob<x> rest\necho never",
     "",
     {},
     {},
     {"fine", "Script error[unknown script command:Fr&ob<x>] near line 3", kAborted}},
};

// Without this generator the rows would be numbered. With it, one row can be run alone by a filter
// such as Verbs/ScriptVerbsTest.SendsAndShows/PutSends.
INSTANTIATE_TEST_SUITE_P(Verbs, ScriptVerbsTest, ::testing::ValuesIn(kVerbCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane::test
