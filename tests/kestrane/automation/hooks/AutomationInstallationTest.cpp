#include <gtest/gtest.h>

#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/automation/scripts/ScriptLink.h"
#include "kestrane/core/settings/SettingUser.h"
#include "tests/kestrane/automation/scripts/ScriptFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class AutomationInstallationTest : public ScriptFixture {
 protected:
  ScriptRecordingInstallation recordingInstallation;
};

TEST_F(AutomationInstallationTest, TheLinkReachesHighlightsScriptsAndTheRecorder) {
  AutomationInstallation automation;
  AutomationHooks& hooks = automationHooks();

  // Highlights come from the settings each time they are applied.
  auto entry = TeskDomNode::createElement("h");
  entry->setAttribute("text", "R&D");
  entry->setAttribute("color", "#FF0000");
  entry->setAttribute("case", "y");
  Settings::instance()->addToSection("names", std::move(entry));
  Settings::instance()->apply(kSettingsPalette);
  HighlightResult result;
  ASSERT_TRUE(hooks.applyHighlights("see <b>r&amp;d</b> now", result));
  // As wide as the line's bold pair, which goes first: the span nests inside it.
  EXPECT_EQ(result.markedUp, "see <b><span color='#FF0000'>r&amp;d</span></b> now");
  EXPECT_EQ(result.flags, 8u + 2u);
  EXPECT_EQ(result.plainText, "see r&amp;d now");

  // Scripts run by name, and hear incoming text and prompts.
  store("greet", "waitfor hello\nput wave %1%");
  hooks.runNamedScript("greet Ann");
  hooks.onIncomingText("Ann says hello.");
  hooks.onPrompt();
  services.clock->advance(100);
  EXPECT_EQ(link->sent, (Lines{"_state scripting on", "wave Ann", "_state scripting off"}));

  // The recorder hears the user's road while it records.
  ScriptRecording::instance().start(std::make_shared<Script>("rec", "", ""));
  hooks.recordCommand("look");
  EXPECT_EQ(ScriptRecording::instance().recordedScript()->getText(), "put look\r\n");
  ScriptRecording::instance().discard();
}

TEST_F(AutomationInstallationTest, EndingTheInstallationPutsTheNoOpHooksBack) {
  {
    AutomationInstallation automation;
    settingsHooks().addHighlight("x", 0, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(automation.highlights().size(), 1u);
    settingsHooks().clearHighlights();
    EXPECT_EQ(automation.highlights().size(), 0u);
  }
  HighlightResult result;
  EXPECT_FALSE(automationHooks().applyHighlights("x", result));
  settingsHooks().addHighlight("x", 0, std::nullopt, std::nullopt, std::nullopt);  // reaches nothing now
}

}  // namespace
}  // namespace kestrane::test
