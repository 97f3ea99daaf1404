#include <gtest/gtest.h>

#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;
using State = ScriptInterpreter::State;

const std::string kOn = "_state scripting on";
const std::string kOff = "_state scripting off";

class ScriptInterpreterTest : public ScriptFixture {};

TEST_F(ScriptInterpreterTest, WaitStatesFollowTheServersEvents) {
  ScriptInterpreter* s = run("move north\nwaitfor gate\nmatchwait\nout:\nwait 1\nexit");
  EXPECT_EQ(s->state(), State::kWaitRoom);
  serve({"prompt", "> the gate"});  // neither ends a wait for a room change
  EXPECT_EQ(s->state(), State::kWaitRoom);
  serve({"nav"});
  EXPECT_EQ(s->state(), State::kWaitPrompt);
  serve({"prompt"});
  EXPECT_EQ(s->state(), State::kWaitText);
  serve({"> the GATE opens"});
  EXPECT_EQ(s->state(), State::kWaitPrompt);
  serve({"prompt"});
  EXPECT_EQ(s->state(), State::kWaitMatch);
  EXPECT_EQ(runtime().current, s);
  ScriptInterpreter::abortCurrent();
  EXPECT_EQ(s->state(), State::kEnded);
  EXPECT_EQ(link->sent, (Lines{kOn, "north", kOff}));
  EXPECT_EQ(shown(), (Lines{"[script aborted]"}));
  // Ended interpreters go at the next timer event.
  EXPECT_EQ(runtime().size(), 1u);
  serve({"+10"});
  EXPECT_TRUE(runtime().empty());
  EXPECT_EQ(runtime().current, nullptr);
}

TEST_F(ScriptInterpreterTest, OneLineCanSatisfySuccessiveMatchWaitsOnWhatFollowsEachHit) {
  run("match first apple\nmatchwait\nfirst:\necho first\nmatch second apple\nmatchwait\nsecond:\necho second\n"
      "match third apple\nmatchwait\nthird:\necho third");
  serve({"> an apple and an APPLE"});
  EXPECT_EQ(shown(), (Lines{"first", "second"}));
  serve({"> apple"});
  EXPECT_EQ(shown(), (Lines{"first", "second", "third", "[script done]"}));
}

TEST_F(ScriptInterpreterTest, AMatchThatTakesNothingEndsTheLineInsteadOfLoopingForEver) {
  // Each of these hits empty text (or the whole rest) and its label waits on the same match.
  for (const char* pattern : {"//", "/x*/", "/.*/", "/$/"}) {
    output->shown.clear();
    run(std::string("matchre again ") + pattern + "\nmatchwait\nagain:\necho hit\nmatchre again " + pattern +
        "\nmatchwait");
    serve({"> some text", "> more"});
    EXPECT_EQ(shown(), (Lines{"hit", "hit"})) << pattern;
    ScriptInterpreter::abortCurrent();
  }
}

TEST_F(ScriptInterpreterTest, RegularExpressionsThatTheEngineGivesUpOnEndTheScript) {
  run("waitforre /(a*)*b/\necho never");
  serve({"> " + std::string(40, 'a')});
  EXPECT_EQ(shown(),
            (Lines{"Script error[Unexpected exception checking wait string] near line 2", "[script aborted]"}));

  output->shown.clear();
  run("matchre out /(a*)*b/\nmatchwait\nout:\necho never");
  serve({"> " + std::string(40, 'a')});
  EXPECT_EQ(shown(),
            (Lines{"Script error[Unexpected exception checking match strings] near line 3", "[script aborted]"}));

  // A label is a pattern too: one that does not compile is the script's error.
  output->shown.clear();
  run("echo a\ngoto a(b\necho never");
  EXPECT_EQ(shown()[1].rfind("Script error[label a(b is not a valid expression: ", 0), 0u);
  EXPECT_EQ(shown().back(), "[script aborted]");
  // ... and keeps its meaning as a pattern, ignoring case.
  output->shown.clear();
  run("goto a.c\necho skipped\nABC:\necho landed");
  EXPECT_EQ(shown(), (Lines{"landed", "[script done]"}));
}

TEST_F(ScriptInterpreterTest, AScriptStartedByALineDoesNotHearThatLine) {
  store("second", "waitfor hello\necho second heard it\nexit");
  run("match go hello\nmatchwait\ngo:\nmove .second");
  serve({"> hello there", "+10"});
  EXPECT_EQ(runtime().current->name(), "second");
  EXPECT_EQ(runtime().current->state(), State::kWaitText);
  serve({"> hello again", "prompt"});
  // The first one was already waiting for its room change when the second began.
  EXPECT_EQ(shown(), (Lines{"[script aborted]", "second heard it", "[script done]"}));
}

TEST_F(ScriptInterpreterTest, TheLongestWaitIsWhatATimerCanHold) {
  run("wait 99999999\nput x");
  serve({"+2147482999"});
  EXPECT_EQ(link->sent, (Lines{kOn}));
  serve({"+1", "+100"});
  EXPECT_EQ(link->sent, (Lines{kOn, "x", kOff}));
}

TEST_F(ScriptInterpreterTest, ErrorsNameTheLineAfterTheOneThatFailed) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      {"bogus\necho x", "Script error[unknown script command:bogus] near line 2"},
      {"echo x\n\n# comment\nbogus\necho y", "Script error[unknown script command:bogus] near line 5"},
      // The last line without a line end: the count stops at the text's end.
      {"echo x\nbogus", "Script error[unknown script command:bogus] near line 2"},
      {"bogus", "Script error[unknown script command:bogus] near line 1"},
  };
  for (const Case& c : cases) {
    output->shown.clear();
    run(c.script);
    const Lines s = shown();
    EXPECT_NE(std::find(s.begin(), s.end(), c.expected), s.end()) << c.script;
  }
}

TEST_F(ScriptInterpreterTest, CommentsLabelsAndBlankLinesEndAtOnce) {
  run("; comment\n  # another\nlabel:\n\n   \n");
  EXPECT_EQ(shown(), (Lines{"[script done]"}));
  EXPECT_TRUE(link->sent.empty());
}

TEST_F(ScriptInterpreterTest, APassYieldsAfter102LinesForASecond) {
  std::string script;
  for (int i = 0; i < 250; ++i) script += "echo " + std::to_string(i) + "\n";
  run(script);
  EXPECT_EQ(shown().size(), 102u);
  EXPECT_EQ(link->sent, (Lines{kOn}));
  serve({"+999"});
  EXPECT_EQ(shown().size(), 102u);
  serve({"+1"});
  EXPECT_EQ(shown().size(), 204u);
  serve({"+1000"});
  EXPECT_EQ(shown().size(), 251u);
  EXPECT_EQ(shown().back(), "[script done]");
  EXPECT_EQ(link->sent, (Lines{kOn, kOff}));
}

TEST_F(ScriptInterpreterTest, PauseStopsBeforeTheNextLineAndResumeRunsOn) {
  ScriptInterpreter* s = run("wait\nput one\nput two");
  ScriptInterpreter::setPaused(true);
  EXPECT_EQ(s->state(), State::kWaitPrompt);  // a wait goes on
  serve({"prompt"});
  EXPECT_EQ(s->state(), State::kPaused);
  serve({"+5000"});
  ScriptInterpreter::setPaused(false);
  serve({"+100", "+100"});
  EXPECT_EQ(link->sent, (Lines{kOn, "one", "two", kOff}));
  EXPECT_EQ(shown(), (Lines{"[script paused, Esc to continue]", "[script resumed, Esc to cancel, Shift-Esc to pause]",
                            "[script done]"}));
  // Without a script, pausing does nothing.
  output->shown.clear();
  ScriptInterpreter::setPaused(true);
  EXPECT_TRUE(output->shown.empty());
}

TEST_F(ScriptInterpreterTest, ANewScriptAbortsTheWaitingOneAndInheritsItsDebugSetting) {
  ScriptInterpreter* first = run("debug off\nwait", "", "first");
  ScriptInterpreter* second = run("echo hi", "", "second");
  EXPECT_TRUE(first->aborted());
  EXPECT_FALSE(second->debug());
  // No banner (debug off), the abort of the waiting one, the echo; "[script done]" always shows.
  EXPECT_EQ(output->shown, (Lines{"[Script first is running, Esc to cancel, Shift-Esc to pause]", "[script aborted]",
                                  "hi", "[script done]"}));
  EXPECT_EQ(link->sent, (Lines{kOn, kOff}));
}

TEST_F(ScriptInterpreterTest, RoundTimeHoldsAScriptUntilItEnds) {
  ScriptInterpreter::onRoundTime(3);
  ScriptInterpreter* s = run("echo after");
  EXPECT_EQ(s->state(), State::kWaitRoundTime);
  EXPECT_EQ(link->sent, (Lines{kOn}));
  ScriptInterpreter::onRoundTime(1);
  EXPECT_EQ(s->state(), State::kWaitRoundTime);
  ScriptInterpreter::onRoundTime(0);
  EXPECT_EQ(shown(), (Lines{"after", "[script done]"}));
  EXPECT_EQ(link->sent, (Lines{kOn, kOff}));
}

TEST_F(ScriptInterpreterTest, PutWithTheScriptPrefixStartsTheNamedScriptOnceItsTimerEventReturned) {
  store("second", "echo second got %1%");
  ScriptInterpreter* first = run("put .second arg\necho never");
  serve({"+100"});
  // The first, still waiting for its Put's timer, ends at once; the second begins from a timer
  // of its own, not inside the first's call.
  EXPECT_TRUE(first->aborted());
  EXPECT_EQ(shown(), (Lines{"[script aborted]"}));
  serve({"+10"});
  EXPECT_EQ(shown(), (Lines{"[script aborted]", "second got arg", "[script done]"}));
  EXPECT_EQ(road->recorded, (Lines{".second arg"}));
  serve({"+10"});
  EXPECT_TRUE(runtime().empty());

  // A script the player starts meanwhile takes the place of the one waiting to begin.
  output->shown.clear();
  run("put .second now\necho never");
  serve({"+100"});
  run("echo mine");
  serve({"+100"});
  EXPECT_EQ(shown(), (Lines{"[script aborted]", "mine", "[script done]"}));
  EXPECT_TRUE(runtime().empty());
}

TEST_F(ScriptInterpreterTest, AnEndedScriptOutlivesABoxThatOneOfItsOwnCallsOpened) {
  // The variable recursion of the first script's line shows a box, whose event loop lets timers
  // run: one of them starts a second script, which ends the first while the first is still
  // inside its line. The second begins once that line has returned.
  store("second", "echo second");
  services.boxes->onShow([&](const auto&) {
    Script::runNamed("second");
    services.clock->advance(50);
  });
  ScriptInterpreter* first = run("setVariable v %v%\necho %v%\necho never");
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(boxTexts()[0].rfind("[too many levels of variable recursion]", 0), 0u);
  EXPECT_TRUE(runtime().contains(first));  // held while the box was up
  EXPECT_EQ(shown(), (Lines{"setVariable: v=%v%", "%v%"}));
  serve({"+10"});
  // The first went, then the second ran (maybe where the first was: compared by name).
  ASSERT_EQ(runtime().size(), 1u);
  EXPECT_EQ(runtime().snapshot()[0]->name(), "second");
  EXPECT_EQ(shown(), (Lines{"setVariable: v=%v%", "%v%", "second", "[script done]"}));
  serve({"+10"});
  EXPECT_TRUE(runtime().empty());
}

TEST_F(ScriptInterpreterTest, MessagesStartOnALineOfTheirOwnAfterThePromptAndGoToTheMainWindow) {
  link->prompt = true;
  output->window = "sthoughts";
  run("echo <b>hi</b>");
  // The banner, the echo and the end, each after a line end; "hi" as text in the main window.
  EXPECT_EQ(shown(), (Lines{"", "", "hi", "", "[script done]"}));
}

}  // namespace
}  // namespace kestrane::test
