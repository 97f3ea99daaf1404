/*
 * Plays the exchange that keeps the local settings file and the server's copy in step. A login
 * compares generation and check value, then keeps the local tree, uploads it or asks for the
 * server's. After that, edits collect as records and leave as one line per flush period, or as the
 * whole tree when records no longer suffice. The order in each test matters: lines.take() empties
 * the capture, so every check sees what was sent since the previous take.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/ui/Crc32.h"
#include "tests/kestrane/core/settings/SettingsFixture.h"

namespace kestrane::test {
namespace {

class SettingsServerCopyTest : public SettingsFixture {
 protected:
  fs::path characterFile() const { return userFolder() / "GS4" / "4711.xml"; }

  // The first session of a character on this machine: no file yet, the server's copy unknown.
  Settings* logIn() {
    // The empty major stands for a server that has no generation to offer, so the client uploads
    // its own tree.
    serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
    return Settings::instance();
  }

  // A fresh store, as at the next start of the client.
  void restart() {
    // The settings file stays on disk, so the next login reads what the last session saved.
    Settings::destroyInstance();
    lines.take();
  }
};

TEST_F(SettingsServerCopyTest, FirstLoginSendsTheWholeTreeAndWritesTheFile) {
  std::vector<std::string> commandLists;
  // Notes the paths it is asked to load and loads nothing; the vector outlives it, so the
  // reference stays valid.
  struct CommandLists : CommandListHooks {
    explicit CommandLists(std::vector<std::string>& paths) : paths(paths) {}
    void loadCommandList(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string>& paths;
  };
  // Installed before the login, because activation is what asks for the command list.
  CommandListHooksInstallation lists(std::make_shared<CommandLists>(commandLists));
  Settings* s = logIn();

  const std::string markup = s->root()->getMarkup();
  EXPECT_EQ(s->root()->startTag(), "<settings client=\"" + Settings::clientVersion + "\" major=\"1\">");
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<c>\n", "<db>" + markup + "\n"}));
  // The same markup goes to the server and to the file, and the temporary file of the save must be
  // gone afterwards.
  EXPECT_EQ(readText(characterFile()), markup);
  EXPECT_FALSE(fs::exists(characterFile().string() + ".tmp"));
  EXPECT_EQ(commandLists, (std::vector<std::string>{userFolder().string() + "/GS4/cmdlist1.xml"}));
  EXPECT_EQ(services.link->events.back(), "[smain] uploading settings\n");
  // A fresh machine: no settings folders existed, and nobody was bothered about it.
  EXPECT_TRUE(services.boxes->shown().empty());
  EXPECT_TRUE(s->serverSettingsReceived());
}

TEST_F(SettingsServerCopyTest, EditsReachTheServerAsOneLinePerFlushPeriod) {
  Settings* s = logIn();
  lines.take();
  s->setSectionStorage("names", false);
  // Making "names" local is itself recorded; clearing it leaves just the edits below for the flush
  // to send.
  s->changes().clear();
  lines.take();
  services.clock->advance(3000);  // a period with nothing to send sends nothing
  EXPECT_TRUE(lines.take().empty());

  auto entry = TeskDomNode::createElement("h");
  entry->setAttribute("text", "orc");
  s->addToSection("strings", std::move(entry));
  auto local = TeskDomNode::createElement("h");
  local->setAttribute("text", "Ann");
  s->addToSection("names", std::move(local));  // kept locally: no record
  s->setMisc("inputhelp", "n");

  // The period is tested on both sides: nothing at 2999, the line at 3000.
  services.clock->advance(2999);
  EXPECT_TRUE(lines.take().empty());
  services.clock->advance(1);
  // Both edits share one line, in the order they were made. The edit of "names" is absent here but
  // must be in the file.
  EXPECT_EQ(lines.take(), (std::vector<std::string>{
                              "<stgupd><strings><<a><h text=\"orc\"/></<a></strings>"
                              "<misc><<r><m id='inputhelp' value='y'/><m id='inputhelp' value='n'/></<r></misc>\n"}));
  EXPECT_EQ(readText(characterFile()), s->root()->getMarkup());
  EXPECT_NE(readText(characterFile()).find("<h text=\"Ann\"/>"), std::string::npos);

  // Sent records are gone, so two further periods stay silent.
  services.clock->advance(6000);
  EXPECT_TRUE(lines.take().empty());
}

// When generation and check value both agree, the local tree is used as it is and nothing is
// uploaded.
TEST_F(SettingsServerCopyTest, MatchingCheckValueKeepsTheLocalCopyWithoutUpload) {
  logIn();
  const std::string saved = readText(characterFile());
  restart();

  auto fromFile = Settings::readFile(characterFile().string());
  ASSERT_NE(fromFile, nullptr);
  // The value is taken over serverText(), the part the server stores, and computed from the file
  // because that is what the login will load.
  const std::uint32_t crc = crc32(Settings::instance()->serverText(fromFile.get()));
  // Major 1 is the generation written by the first login, so it matches the file.
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='" + std::to_string(crc) + "' major='1'/>");

  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<c>\n"}));
  EXPECT_TRUE(debugSaid("local and server settings match"));
  // The generation goes up once per activation.
  EXPECT_EQ(Settings::instance()->root()->getAttribute("major"), "2");
  EXPECT_EQ(Settings::instance()->root()->findChild("strings")->getMarkup(),
            fromFile->findChild("strings")->getMarkup());
}

// The local file has generation 1 and the server reports 7, so the check value does not help and
// the server's tree is requested. The merge then picks section by section: the server's where it
// has one, the local copy where the section is marked local or the server lacks it.
TEST_F(SettingsServerCopyTest, OtherGenerationAsksForTheServerTreeAndMergesItWithTheLocalOne) {
  Settings* s = logIn();
  s->setSectionStorage("vars", false);
  auto v = TeskDomNode::createElement("v");
  v->setAttribute("name", "mine");
  v->setAttribute("value", "1");
  s->addToSection("vars", std::move(v));
  // Lets the flush write the local "vars" to disk; the restart would lose it otherwise.
  services.clock->advance(3000);
  restart();

  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major='7'/>");
  // Nothing is activated yet: the "<c>" line follows once the tree has arrived.
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<sendSettings/>\n"}));

  const std::string client = "client='" + Settings::clientVersion + "'";
  serverSends("<settings " + client +
              " major='7'><strings><h text='theirs'/></strings><vars local=''/>"
              "<options><o id='sound' checked='0'/></options></settings>");
  s = Settings::instance();
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<c>\n"}));
  EXPECT_EQ(s->findSection("strings")->getMarkup(), "<strings><h text='theirs'/></strings>");
  // The server sends an empty local marker, and the content comes from this machine's file.
  EXPECT_EQ(s->findSection("vars")->getMarkup(), "<vars local=\"\"><v name=\"mine\" value=\"1\"/></vars>");
  EXPECT_EQ(s->findEntry("options", "sound")->getAttribute("checked"), "0");
  EXPECT_NE(s->findEntry("options", "music"), nullptr);  // missing default options come back
  EXPECT_NE(s->findSection("macros"), nullptr);          // so do sections only the local copy had
  // Counting goes on from the server's 7 and not from the local 1.
  EXPECT_EQ(s->root()->getAttribute("major"), "8");
  EXPECT_TRUE(debugSaid("using server strings"));
  EXPECT_TRUE(debugSaid("using local vars"));
  EXPECT_TRUE(debugSaid("using local macros"));

  services.clock->advance(3000);
  const auto sent = lines.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].rfind("<stgupd>", 0), 0u);
  // The server has to learn of what the merge added, so the restored section is sent as an
  // addition and the new generation as a changed root tag.
  EXPECT_NE(sent[0].find("<<a>" + s->findSection("macros")->getMarkup() + "</<a>"), std::string::npos);
  EXPECT_NE(sent[0].find("<<m><settings " + client + " major='7'></settings><settings " + client +
                         " major='8'></settings></<m>"),
            std::string::npos);
  EXPECT_EQ(sent[0].find("mine"), std::string::npos);  // a local section never goes to the server
}

// An unquoted value makes the whole tag's attributes unreadable. The root loses its major='7' with
// it and starts again at 1, and "vars" loses its local marker and counts as a server section,
// while its content survives.
TEST_F(SettingsServerCopyTest, UnreadableTagsOfAnAdoptedTreeLoseTheirAttributes) {
  serverSends("<playerID id='4711'/>");
  serverSends(
      "<settings client=1.0 major='7'><vars local=x><v name='a' value='1'/></vars><names local=''/></settings>");
  Settings* s = Settings::instance();
  EXPECT_EQ(s->root()->startTag(), "<settings client=\"" + Settings::clientVersion + "\" major=\"1\">");
  EXPECT_EQ(s->findSection("vars")->getMarkup(), "<vars><v name='a' value='1'/></vars>");
  EXPECT_TRUE(s->serverSettingsReceived());
  EXPECT_TRUE(services.boxes->shown().empty());
}

// The end marker arrives without a tree before it, so the client reports that and uploads its own.
TEST_F(SettingsServerCopyTest, SentSettingsWithoutAServerCopyUploadsOurs) {
  serverSends("<playerID id='4711'/>");
  serverSends("<sentSettings/>");
  Settings* s = Settings::instance();
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Didn't receive settings from the server"}));
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<db>" + s->root()->getMarkup() + "\n"}));
  serverSends("<sentSettings/>");  // once the copy is in use, nothing
  // Unlike the repeated end marker, a forced save uploads the whole tree even when nothing has
  // changed.
  serverSends("<forcesave/>");
  EXPECT_EQ(lines.take(), (std::vector<std::string>{"<db>" + s->root()->getMarkup() + "\n"}));
  EXPECT_EQ(services.boxes->shown().size(), 1u);
}

// Id 0 is treated as no real character: the login itself starts no timer, and neither waiting nor
// a direct flushChanges() sends or saves anything.
TEST_F(SettingsServerCopyTest, PlayerZeroNeverStartsTheFlushAndWritesNothing) {
  serverSends("<playerID id='0'/><settingsInfo instance='GS4' crc='1' major=''/>");
  Settings* s = Settings::instance();
  EXPECT_FALSE(s->updateTimerRunning());
  EXPECT_EQ(services.clock->runningTimers(), 0u);
  lines.take();
  s->setMisc("inputhelp", "n");
  services.clock->advance(9000);
  s->flushChanges();
  EXPECT_TRUE(lines.take().empty());
  EXPECT_FALSE(fs::exists(userFolder() / "GS4" / "0.xml"));
}

// Fills the server's share to exactly the limit, then adds one byte, to pin down on which side the
// limit lies.
TEST_F(SettingsServerCopyTest, OversizedSettingsMoveTheLargestSectionToLocalStorage) {
  Settings* s = logIn();
  lines.take();
  // Exactly the limit still fits on the server.
  const std::size_t room = Settings::kServerLimit - s->serverText(s->root()).size();
  auto big = TeskDomNode::createElement("v");
  big->setAttribute("name", "big");
  // The entry without its value text: <v name="big"/> has 15 characters and the empty value
  // attribute adds 9, so 24 are taken off the room and the rest is filled with x.
  const std::size_t bare = big->getMarkup().size() + std::string(" value=\"\"").size();
  big->setAttribute("value", std::string(room - bare, 'x'));
  s->addToSection("vars", std::move(big));
  EXPECT_EQ(s->serverText(s->root()).size(), Settings::kServerLimit);
  services.clock->advance(3000);
  auto sent = lines.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].rfind("<stgupd>", 0), 0u);
  EXPECT_TRUE(services.boxes->shown().empty());

  // One byte more does not: "vars" goes local, and the server gets the whole tree.
  {
    // The guard records the edit, so the next flush has something to do; "big2" is the one extra
    // byte.
    SettingsChange grow(s->findSection("vars"));
    s->findSection("vars")->firstChild()->setAttribute("name", "big2");
  }
  services.clock->advance(3000);
  sent = lines.take();
  ASSERT_EQ(sent.size(), 1u);
  // Moving a section changes more than a record can tell, so the whole tree goes out. serverText()
  // lacks the root's own tags, which is why they are put around it here.
  EXPECT_EQ(sent[0], "<db>" + s->root()->startTag() + s->serverText(s->root()) + "</settings>\n");
  EXPECT_NE(sent[0].find("<vars local=\"\"/>"), std::string::npos);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                            "Your settings have grown larger than the limit for storage on the server.  vars has been "
                            "switched to local.  This can be changed in the settings location dialog."}));
  EXPECT_TRUE(debugSaid("total size of settings on server=999889"));
  EXPECT_NE(readText(characterFile()).find("big2"), std::string::npos);  // kept locally
}

// The section to move has to be picked by element and not by name. A lookup of "vars" finds the
// first one, which is already local, so moving that would not shrink anything.
TEST_F(SettingsServerCopyTest, OfTwoSectionsOfOneNameTheOversizedOneGoesLocal) {
  Settings* s = logIn();
  lines.take();
  // A tree from elsewhere may hold a section twice: here a local "vars" first, then a big one.
  s->setSectionStorage("vars", false);
  auto big = TeskDomNode::createElement("vars");
  auto v = TeskDomNode::createElement("v");
  v->setAttribute("name", "big");
  v->setAttribute("value", std::string(Settings::kServerLimit, 'x'));
  big->appendChild(std::move(v));
  // Ownership passes to the tree in addToRoot(), so a plain pointer is kept for the check at the
  // end.
  TeskDomNode* second = big.get();
  s->addToRoot(std::move(big));
  // The same box for ever was the fault: a few are plenty.
  int boxes = 0;
  // The exception breaks out of a check that keeps showing boxes, so the test fails instead of
  // hanging.
  services.boxes->onShow([&](const platform::BoxRequest&) {
    if (++boxes > 3) throw std::runtime_error("the same box again");
  });

  bool moved = false;
  EXPECT_NO_THROW(moved = s->checkServerLimit());
  EXPECT_TRUE(moved);
  EXPECT_EQ(boxes, 1);
  // The marker must be on the second element; one box and one move bring the total below the
  // limit.
  EXPECT_TRUE(second->queryAttribute("local").has_value());
  EXPECT_LE(s->serverText(s->root()).size(), Settings::kServerLimit);
}

// With no character set, records can only pile up. Beyond kMaxBytes they are given up and the
// overflow flag stays, which makes the first possible flush send the whole tree.
TEST_F(SettingsServerCopyTest, RecordsStayBoundedWhileNoFlushMayTakeThemAndTheWholeTreeGoesInstead) {
  Settings* s = Settings::instance();  // no character yet: nothing may be flushed
  const std::string note(4000, 'n');
  // Each round changes the value, and a replacement holds old and new text, so 600 rounds would
  // need well over 4 million bytes.
  for (int i = 0; i < 600; ++i) s->setMisc("note", note + std::to_string(i));
  EXPECT_LE(s->changes().text().size(), SettingChanges::kMaxBytes);
  EXPECT_TRUE(s->changes().overflowed());

  // Instance and player id must be set before activate(), since together they give the file its
  // path.
  s->setInstance("GS4");
  s->setPlayerId("4711");
  s->activate();
  lines.take();
  services.clock->advance(3000);
  EXPECT_EQ(lines.take(),
            (std::vector<std::string>{"<db>" + s->root()->startTag() + s->serverText(s->root()) + "</settings>\n"}));
  // The full upload covers whatever was dropped, so the flag is cleared and recording starts
  // afresh.
  EXPECT_FALSE(s->changes().overflowed());
  EXPECT_EQ(readText(characterFile()), s->root()->getMarkup());

  // Ready records that were dropped never stand for a replacement: it is recorded whole.
  SettingChanges dropped;
  // A single record one byte too long is dropped at once, which leaves the object empty although
  // something was appended.
  dropped.append(std::string(SettingChanges::kMaxBytes + 1, 'r'));
  EXPECT_TRUE(dropped.empty());
  auto vars = TeskDomNode::createElement("vars");
  // Passing these records on would tell the server nothing, so replaceSection() writes a
  // replacement record with the old and new section itself.
  s->replaceSection(std::move(vars), &dropped);
  EXPECT_EQ(s->changes().text(), "<<r><vars></vars><vars/></<r>");
}

}  // namespace
}  // namespace kestrane::test
