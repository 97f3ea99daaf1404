/*
 * Checks that an AutomationInstallation routes calls made through automationHooks() to the
 * highlights, the named scripts and the recorder for as long as it lives. The tests build it on
 * the stack, put entries into the settings and apply the palette settings, which fills the
 * highlight table; then they look at the outcome through the hooks or in the table itself. Order
 * matters: a change of entries is followed by an apply before it is checked, and the hooks do
 * nothing again once the installation has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>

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
  // As a member it outlives the installation that a test builds on its stack, and it is destroyed
  // before the ScriptFixture base.
  ScriptRecordingInstallation recordingInstallation;
};

TEST_F(AutomationInstallationTest, TheLinkReachesHighlightsScriptsAndTheRecorder) {
  AutomationInstallation automation;
  AutomationHooks& hooks = automationHooks();

  // Highlights come from the settings each time they are applied.
  auto entry = TeskDomNode::createElement("h");
  // Given unescaped, yet it must match the entity in the line below: the table holds the text in
  // escaped form, and the case attribute lets the capitals match small letters.
  entry->setAttribute("text", "R&D");
  entry->setAttribute("color", "#FF0000");
  entry->setAttribute("case", "y");
  Settings::instance()->addToSection("names", std::move(entry));
  Settings::instance()->apply(kSettingsPalette);
  HighlightResult result;
  ASSERT_TRUE(hooks.applyHighlights("see <b>r&amp;d</b> now", result));
  // As wide as the line's bold pair, which goes first: the span nests inside it.
  EXPECT_EQ(result.markedUp, "see <b><span color='#FF0000'>r&amp;d</span></b> now");
  // 8 comes from the names group and 2 from case='y'.
  EXPECT_EQ(result.flags, 8u + 2u);
  EXPECT_EQ(result.plainText, "see r&amp;d now");

  // Scripts run by name, and hear incoming text and prompts; the text is read only while one runs.
  EXPECT_FALSE(hooks.readsIncomingText());
  store("greet", "waitfor hello\nput wave %1%");
  hooks.runNamedScript("greet Ann");
  services.clock->advance(1);
  EXPECT_TRUE(hooks.readsIncomingText());
  hooks.onIncomingText("Ann says hello.");
  hooks.onPrompt();
  services.clock->advance(100);
  // %1% became Ann, the word after the script's name; the two state lines frame the run.
  EXPECT_EQ(link->sent, (Lines{"_state scripting on", "wave Ann", "_state scripting off"}));

  // The recorder hears the user's road while it records.
  ScriptRecording::instance().start(std::make_shared<Script>("rec", "", ""));
  hooks.recordCommand("look");
  EXPECT_EQ(ScriptRecording::instance().recordedScript()->getText(), "put look\r\n");
  ScriptRecording::instance().discard();
}

TEST_F(AutomationInstallationTest, TheHighlightTableIsFilledAnewFromTheThreeGroupsAtEachApply) {
  AutomationInstallation automation;
  Settings* s = Settings::instance();
  auto add = [&](const char* group, std::initializer_list<std::pair<const char*, const char*>> attributes) {
    auto entry = TeskDomNode::createElement("h");
    for (const auto& [name, value] : attributes) entry->setAttribute(name, value);
    s->addToSection(group, std::move(entry));
  };
  add("strings", {{"text", "a<b"}, {"line", "y"}, {"case", "y"}, {"color", "#112233"}});
  add("names", {{"text", "Ann"}, {"word", "y"}, {"bgcolor", ""}});
  add("ignores", {{"text", "spam"}, {"sound", "x.wav"}});
  s->apply(kSettingsPalette);
  s->apply(kSettingsPalette);  // anew, not twice
  // Three entries were applied twice, so a refill that kept the old ones would give six.
  ASSERT_EQ(automation.highlights().size(), 3u);
  std::vector<std::string> seen;
  for (const auto& [at, entry] : automation.highlights().findCandidates("a&lt;b Ann spam")) {
    seen.push_back(entry->text + "|" + std::to_string(entry->flags) + "|" + entry->color.value_or("-") + "|" +
                   entry->background.value_or("-") + "|" + entry->sound.value_or("-"));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (Lines{"Ann|12|-||-", "a&lt;b|3|#112233|-|-", "spam|16|-|-|x.wav"}));
}

TEST_F(AutomationInstallationTest, AnEmptyTableIsSkippedUntilTheSettingsGiveItEntriesAndAgainOnceTheyAreGone) {
  AutomationInstallation automation;
  AutomationHooks& hooks = automationHooks();
  Settings* s = Settings::instance();
  s->apply(kSettingsPalette);
  HighlightResult result;
  // A marker: when the hook returns false, the caller's result must stay untouched.
  result.markedUp = "left over";
  EXPECT_FALSE(hooks.applyHighlights("see <b>Ann</b> now", result)) << "no entries: the line shows as it is";
  EXPECT_EQ(result.markedUp, "left over");

  auto entry = TeskDomNode::createElement("h");
  entry->setAttribute("text", "Ann");
  entry->setAttribute("color", "#00FF00");
  s->addToSection("names", std::move(entry));
  s->apply(kSettingsPalette);
  ASSERT_TRUE(hooks.applyHighlights("see <b>Ann</b> now", result));
  EXPECT_EQ(result.markedUp, "see <b><span color='#00FF00'>Ann</span></b> now");
  EXPECT_EQ(result.flags, 8u);

  s->findSection("names")->deleteChildren();
  s->apply(kSettingsPalette);
  EXPECT_FALSE(hooks.applyHighlights("see <b>Ann</b> now", result));
}

TEST_F(AutomationInstallationTest, EndingTheInstallationPutsTheNoOpHooksBack) {
  {
    AutomationInstallation automation;
    Settings::instance()->addToSection("strings", TeskDomNode::createElement("h"));
    Settings::instance()->findSection("strings")->firstChild()->setAttribute("text", "x");
    Settings::instance()->apply(kSettingsPalette);
    EXPECT_EQ(automation.highlights().size(), 1u);
  }
  HighlightResult result;
  // The settings still hold the entry x, so false shows that the hook no longer reaches a table.
  EXPECT_FALSE(automationHooks().applyHighlights("x", result));
  Settings::instance()->apply(kSettingsPalette);  // reaches no table now
}

}  // namespace
}  // namespace kestrane::test
