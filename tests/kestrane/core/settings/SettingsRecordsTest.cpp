/*
 * Pins the exact text of the change records that tell the server what was edited, and the check
 * value used to compare copies. SettingChanges is tried first on a bare tree and then through the
 * Settings store, where a section's storage place decides whether an edit is recorded. Quotes
 * matter in the expected texts: parsed tags keep their single quotes, while tags changed or built
 * in code come out with double quotes.
 */
#include <gtest/gtest.h>

#include "kestrane/core/settings/SettingChanges.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/ui/Crc32.h"
#include "tests/kestrane/core/settings/SettingsFixture.h"

namespace kestrane::test {
namespace {

// Each expected value is the complement of the standard CRC of the text without its last byte. One
// character and none both leave nothing to process, so the start value 4294967295 comes back.
TEST(Crc32Test, LeavesTheLastByteOutAndNeverInverts) {
  // The standard CRC-32 inverts at the end (of "ab": 0x9E83486D); ours does not, and stops
  // one byte short.
  EXPECT_EQ(crc32("abc"), ~0x9E83486Du);
  EXPECT_EQ(crc32("<settings></settings>"), ~0x6439F217u);
  EXPECT_EQ(crc32("x"), 4294967295u);
  EXPECT_EQ(crc32(""), 4294967295u);
}

// A record names its place by repeating the start tags of the parents around the changed element.
TEST(SettingChangesTest, RecordsAreWrappedInTheirSectionsTags) {
  auto root = TeskDomNode::createElement("settings");
  ASSERT_EQ(root->parse("<macros set='1'><keys id='0' name='(default)'><k key='F1' action='x'/></keys></macros>"), "");
  TeskDomNode* macros = root->findChild("macros");
  TeskDomNode* keys = macros->findChild("keys");
  SettingChanges changes;

  auto k = TeskDomNode::createElement("k");
  k->setAttribute("key", "F2");
  changes.recordAdd(keys, std::move(k));
  EXPECT_EQ(changes.text(), "<macros set='1'><keys id='0' name='(default)'><<a><k key=\"F2\"/></<a></keys></macros>");

  changes.clear();
  // Changing an attribute records the tag before and after without its children, so a big section
  // does not travel for one attribute.
  changes.setAttribute(macros, "set", "2");
  EXPECT_EQ(changes.text(), "<<m><macros set='1'></macros><macros set='2'></macros></<m>");

  changes.clear();
  auto removed = changes.recordDelete(keys, keys->firstChild());
  EXPECT_EQ(changes.text(),
            "<macros set='2'><keys id='0' name='(default)'><<d><k key='F1' action='x'/></<d></keys></macros>");
  // Only the F2 entry added above remains; recordDelete() took F1 out of the tree and handed it
  // over.
  EXPECT_EQ(keys->childCount(), 1);
  ASSERT_NE(removed, nullptr);

  changes.clear();
  changes.removeAttribute(macros, "set");
  // The string passed is the old markup and comes first in the record; the current markup follows
  // it.
  changes.recordReplace(keys, "<keys/>");
  EXPECT_EQ(changes.text(),
            "<<m><macros set='2'></macros><macros></macros></<m>"
            "<macros><<r><keys/><keys id='0' name='(default)'><k key=\"F2\"/></keys></<r></macros>");
}

class SettingsRecordsTest : public SettingsFixture {};

TEST_F(SettingsRecordsTest, EditsOfServerKeptSectionsAreRecordedAndLocalOnesAreNot) {
  Settings* s = Settings::instance();
  s->changes().clear();
  // Moving the section leaves a record of its own, which the next clear() removes so that only the
  // edits are compared.
  s->setSectionStorage("names", false);
  s->changes().clear();

  auto entry = TeskDomNode::createElement("h");
  entry->setAttribute("text", "Ann");
  s->addToSection("strings", std::move(entry));
  auto local = TeskDomNode::createElement("h");
  local->setAttribute("text", "Bob");
  s->addToSection("names", std::move(local));
  EXPECT_EQ(s->changes().text(), "<strings><<a><h text=\"Ann\"/></<a></strings>");

  s->changes().clear();
  {
    // The guard notes the entry when it is built and records the difference when the block ends,
    // so the edit has to happen inside the block. The second guard sees no difference and adds
    // nothing.
    SettingsChange change(s->findEntry("options", "sound"));
    s->findEntry("options", "sound")->setAttribute("checked", "0");
  }
  { SettingsChange unchanged(s->findEntry("options", "music")); }
  EXPECT_EQ(s->changes().text(), "<options><<r><o id='sound' checked='1'/><o id='sound' checked='0'/></<r></options>");
  EXPECT_TRUE(debugSaid("Settings change: \n<o id='sound' checked='0'/>\n"));
}

// A section is local when its tag has a "local" attribute, even an empty one. Both directions
// record the bare tags, not the content.
TEST_F(SettingsRecordsTest, MovingASectionBetweenServerAndLocalRecordsTheMarker) {
  Settings* s = Settings::instance();
  s->changes().clear();
  s->setSectionStorage("vars", false);
  s->setSectionStorage("vars", false);  // already local: nothing
  EXPECT_EQ(s->changes().text(), "<<r><vars></vars><vars local=\"\"/></<r>");
  EXPECT_EQ(s->findSection("vars")->startTag(), "<vars local=\"\">");

  s->changes().clear();
  s->setSectionStorage("vars", true);
  EXPECT_EQ(s->changes().text(), "<<r><vars local=\"\"/><vars></vars></<r>");
}

}  // namespace
}  // namespace kestrane::test
