/*
 * Checks how sent commands become script lines and where the finished script goes when recording
 * stops. The line format is tested on its own through recordedLine; the fixture tests drive the
 * shared ScriptRecording instance through start, recordCommand and setState, then look at the
 * stored scripts. Stopping writes to the settings, or to a working copy if one is set, while
 * discard drops the recording. Observers and working copies are handed over as pointers to locals,
 * so a test takes them back before it returns.
 */
#include <gtest/gtest.h>

#include "kestrane/automation/recording/ScriptRecording.h"
#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class ScriptRecordingTest : public ScriptFixture {
 protected:
  ScriptRecording& recording() { return ScriptRecording::instance(); }

  // The stored text of a script of the settings, decoded.
  std::string storedText(const std::string& name) {
    TeskDomNode* element = Script::findStored(name);
    // The marker keeps a script that was not stored apart from one stored with an empty text.
    if (element == nullptr) return "(none)";
    return Script(*element).getText();
  }

  ScriptRecordingInstallation installation;
};

struct Observed : ScriptRecording::Observer {
  void recordingStateChanged(ScriptRecording::State state) override { states.push_back(state); }
  // Keeps the insertion point of each change, with 0 standing in when the script has none; the
  // tests use just the number of entries.
  void recordedTextChanged(const Script& script) override { texts.push_back(script.insertionPoint().value_or(0)); }
  std::vector<int> states;
  std::vector<std::size_t> texts;
};

// Directions and "go" are recognised in either case, but the player's spelling is kept: "N" gives
// "move N". "go" needs a target after it, so "go" alone and "gone" become put lines.
TEST(ScriptRecordingLineTest, DirectionsAndGoBecomeMoveLinesAndEverythingElsePut) {
  struct Case {
    const char* command;
    const char* line;
  };
  const Case cases[] = {
      {"north", "move north\r\n"},
      {"N", "move N\r\n"},
      {"Out", "move Out\r\n"},
      {"northwest", "move northwest\r\n"},
      {"go gate", "move gate\r\n"},
      {"GO gate", "move gate\r\n"},
      {"north door", "put north door\r\n"},  // only a command that is exactly one direction
      {"look", "put look\r\n"},
      {"go", "put go\r\n"},
      {"gone", "put gone\r\n"},
      {"", "put \r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptRecording::recordedLine(c.command), c.line) << c.command;
}

TEST_F(ScriptRecordingTest, OnlyCommandsSentWhileActiveAreRecordedAndStopStoresTheScript) {
  Observed observed;
  recording().addObserver(&observed);
  // The script starts with a text and no insertion point set, so the recorded lines are expected
  // after "echo start".
  recording().start(std::make_shared<Script>("walk", "a walk", "echo start\r\n"));
  recording().recordCommand("n");
  recording().setState(ScriptRecording::kPaused);
  recording().recordCommand("look");
  recording().setState(ScriptRecording::kActive);
  recording().recordCommand("go gate");
  recording().setState(ScriptRecording::kStopped);
  recording().recordCommand("after");
  // observed lives on this function's stack, so it is unregistered before it goes out of scope.
  recording().removeObserver(&observed);

  EXPECT_EQ(recording().recordedScript(), nullptr);
  EXPECT_EQ(storedText("walk"), "echo start\r\nmove n\r\nmove gate\r\n");
  EXPECT_EQ(Script::findStored("walk")->getAttribute("comment"), "a walk");
  // The states are compared as numbers: kActive is 1, kPaused 2 and kStopped 0. Start itself
  // reports the first 1.
  EXPECT_EQ(observed.states, (std::vector<int>{1, 2, 1, 0}));
  // One change for "n" and one for "go gate"; neither start nor the commands sent while paused or
  // stopped count.
  EXPECT_EQ(observed.texts.size(), 2u);

  // Recording into it again updates the same element.
  auto again = std::make_shared<Script>(*Script::findStored("walk"));
  again->setInsertionPoint(0);  // the editor's caret at the very start
  recording().start(again);
  again.reset();  // the editor closed: the recording keeps the script
  recording().recordCommand("say hi");
  recording().setState(ScriptRecording::kStopped);
  EXPECT_EQ(storedText("walk"), "put say hi\r\necho start\r\nmove n\r\nmove gate\r\n");
  // A second element named "walk" would make this 2, even though findStored could still return the
  // right text.
  EXPECT_EQ(Settings::instance()->findSection("scripts")->childCount(), 1);
}

TEST_F(ScriptRecordingTest, WithTheScriptsDialogOpenTheWorkingCopyGetsTheScript) {
  struct Copy : ScriptRecording::WorkingCopy {
    void storeRecordedScript(const Script& script) override { stored.push_back(script.name()); }
    Lines stored;
  } copy;
  recording().setWorkingCopy(&copy);
  recording().start(std::make_shared<Script>("walk", "", ""));
  recording().recordCommand("n");
  recording().setState(ScriptRecording::kStopped);
  // Cleared before copy goes out of scope, since the recording holds its address.
  recording().setWorkingCopy(nullptr);
  EXPECT_EQ(copy.stored, (Lines{"walk"}));
  EXPECT_EQ(Script::findStored("walk"), nullptr);
}

TEST_F(ScriptRecordingTest, DiscardingStopsWithoutStoringAnything) {
  recording().start(std::make_shared<Script>("walk", "", ""));
  recording().recordCommand("n");
  recording().discard();
  EXPECT_EQ(recording().state(), ScriptRecording::kStopped);
  EXPECT_EQ(recording().recordedScript(), nullptr);
  // A stop after the discard finds no script left, so it must not store one either.
  recording().setState(ScriptRecording::kStopped);
  EXPECT_EQ(Script::findStored("walk"), nullptr);
}

}  // namespace
}  // namespace kestrane::test
