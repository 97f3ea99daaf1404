/*
 * Checks what reaches the disk when a character's settings are loaded, saved, refused, set aside
 * or moved between folders. The tests log in through server lines, edit the shared Settings store
 * and move the fake clock forward so that the timed flush runs. They then compare the files below
 * the scratch folder and the message boxes shown. Nothing waits in real time, so an edit is looked
 * for on disk after an advance() of 3000, one flush period.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/kestrane/core/settings/SettingsFixture.h"

namespace kestrane::test {
namespace {

// Adds a listing of the scratch folder, so a test can show that no stray file appeared as well as
// that the expected one did.
class SettingsFilesTest : public SettingsFixture {
 protected:
  // Every file below the scratch folder, relative to it.
  std::vector<std::string> allFiles() const {
    std::vector<std::string> found;
    // Directories are left out, so an empty folder does not show up in the list; tests that care
    // about one ask fs::exists() instead.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) found.push_back(fs::relative(entry.path(), dir).string());
    // Directory iteration has no fixed order; sorting lets the result be compared with a literal
    // list.
    std::sort(found.begin(), found.end());
    return found;
  }
};

// Each bad name is tried twice against a character already logged in: as an instance, which must
// leave the folder as it was, and as a player id, which must also clear the id in use.
TEST_F(SettingsFilesTest, ServerNamesThatCouldLeaveTheSettingsFolderAreRefused) {
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
  const std::string folder = settingsFolder();
  // Two entries hold control characters: "x\x01y" is three characters long, because the hex escape
  // ends before the y, and "tab\there" has a real tab in front of "here".
  const char* unsafe[] = {"../evil", "a/b", "..", ".", "C:evil", "a\\b", "x\x01y", "/tmp/evil", "tab\there"};
  for (const char* name : unsafe) {
    linkHooks().sendCommand("look", false, true);  // keeps the report limit out of the way
    // Drops whatever the command above wrote, so that sent[0] below is the refusal.
    lines.take();
    auto info = TeskDomNode::createElement("settingsInfo");
    info->setAttribute("instance", name);
    info->setAttribute("crc", "1");
    // The handler gets a hand-built element, so the name arrives exactly as listed, without
    // passing through the parser.
    ServerCommandRegistry::find("settingsInfo")->handle(info.get(), nullptr);
    const auto sent = lines.take();
    ASSERT_FALSE(sent.empty()) << name;
    // Only the first line is compared here, whereas for the player id below the refusal must be
    // the whole output.
    EXPECT_EQ(sent[0], "<c>_error refused settings instance [" + printableName(name) + "]\n") << name;
    EXPECT_EQ(settingsFolder(), folder) << name;

    auto id = TeskDomNode::createElement("playerID");
    id->setAttribute("id", name);
    ServerCommandRegistry::find("playerID")->handle(id.get(), nullptr);
    EXPECT_EQ(lines.take(), (std::vector<std::string>{"<c>_error refused player id [" + printableName(name) + "]\n"}))
        << name;
    // The character before is forgotten: nothing of what follows goes into its file.
    EXPECT_EQ(Settings::instance()->playerId(), "") << name;
  }
  EXPECT_EQ(printableName("x\x01y"), "x?y");
  // The limit is inclusive: a name of kMaxSettingsNameLength characters passes and one character
  // more fails.
  EXPECT_FALSE(isSafeSettingsName(std::string(kMaxSettingsNameLength + 1, 'a')));
  EXPECT_TRUE(isSafeSettingsName(std::string(kMaxSettingsNameLength, 'a')));
  EXPECT_TRUE(isSafeSettingsName("GS4 Prime"));

  const fs::path file = userFolder() / "GS4" / "4711.xml";
  const std::string saved = readText(file);
  // The last refused id left the store without a character, so this edit has no file to go to.
  // After a full flush period 4711.xml must still hold the text saved at login, and no second file
  // may exist.
  Settings::instance()->setMisc("inputhelp", "n");
  services.clock->advance(3000);
  EXPECT_EQ(allFiles(), (std::vector<std::string>{"config/kestrane/GS4/4711.xml"}));
  EXPECT_EQ(readText(file), saved);
}

// Follows one save through failure, retry, recovery and a second failure. The text goes to a
// ".tmp" file first, so a failure there cannot harm the settings file, and the dirty flag carries
// the edit over to the next flush.
TEST_F(SettingsFilesTest, AFailedSaveLeavesTheOldFileWhole) {
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
  const fs::path file = userFolder() / "GS4" / "4711.xml";
  const std::string before = readText(file);
  ASSERT_FALSE(before.empty());

  // Opening a directory for writing fails whatever the user's rights are, so the failure also
  // happens when the tests run as root.
  fs::create_directory(file.string() + ".tmp");  // the temporary file cannot be made
  Settings::instance()->setMisc("inputhelp", "n");
  services.clock->advance(3000);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Problem saving local settings file on open [Is a directory]"}));
  EXPECT_EQ(readText(file), before);
  // The flag has to survive the failed save; it is what makes the later flush write without a new
  // edit.
  EXPECT_TRUE(Settings::instance()->dirty());
  // 6000 covers two more periods, each with a failing save, yet the count of boxes stays at one.
  services.clock->advance(6000);  // tried again at every flush; the player hears of it once
  EXPECT_EQ(services.boxes->shown().size(), 1u);

  // Without another edit, the next flush writes what the failed ones could not.
  fs::remove(file.string() + ".tmp");
  // With the obstacle gone, one period is enough to write the edit made before the failures.
  services.clock->advance(3000);
  EXPECT_EQ(readText(file), Settings::instance()->root()->getMarkup());
  EXPECT_NE(readText(file).find("<m id='inputhelp' value='n'/>"), std::string::npos);
  EXPECT_FALSE(Settings::instance()->dirty());
  EXPECT_EQ(allFiles(), (std::vector<std::string>{"config/kestrane/GS4/4711.xml"}));

  // A later failure is told again.
  fs::create_directory(file.string() + ".tmp");
  // Going back to "y" is a real change, so the store is dirty again and the next flush meets the
  // new obstacle. The successful save in between is why a second box is due.
  Settings::instance()->setMisc("inputhelp", "y");
  services.clock->advance(3000);
  EXPECT_EQ(services.boxes->shown().size(), 2u);
}

// A file that cannot be parsed is renamed instead of being replaced, and the name is chosen so
// that an earlier rescued file survives too.
TEST_F(SettingsFilesTest, AnUnreadableSettingsFileIsKeptAsideUnderANameNeverWrittenOver) {
  const fs::path file = userFolder() / "GS4" / "4711.xml";
  const std::string broken = "<settings><vars local=''><v name='mine' value='1'/></vars>";  // cut short
  writeText(file, broken);
  // Takes the first name that would be used, which forces the numbered one: ".unreadable" is
  // occupied, so the broken file ends up as ".unreadable-2".
  writeText(file.string() + ".unreadable", "kept the time before");
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");

  const std::string aside = file.string() + ".unreadable-2";
  EXPECT_EQ(readText(aside), broken);
  EXPECT_EQ(readText(file.string() + ".unreadable"), "kept the time before");
  EXPECT_EQ(Settings::instance()->keptAsidePath(), aside);
  const auto texts = boxTexts();
  ASSERT_EQ(texts.size(), 2u);
  // Only the start of the parser's message is compared; its details are covered by the reading
  // test below.
  EXPECT_EQ(texts[0].rfind("error in settings: ", 0), 0u);
  EXPECT_EQ(texts[1], "The settings file that could not be read has been kept as [" + aside + "].");
  // The session saves a new file beside it, and says no more about it.
  EXPECT_EQ(readText(file), Settings::instance()->root()->getMarkup());
  // An edit, a flush and a second activation in the same session must neither add a box nor touch
  // the file kept aside.
  Settings::instance()->setMisc("inputhelp", "n");
  services.clock->advance(3000);
  serverSends("<settingsInfo instance='GS4' crc='1' major=''/>");
  EXPECT_EQ(services.boxes->shown().size(), 2u);
  EXPECT_EQ(readText(aside), broken);

  // A file that is missing is a first start: nothing is kept aside.
  Settings::destroyInstance();
  // The store was destroyed first, so the login below has to look for the file again and finds
  // none.
  fs::remove(file);
  serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>");
  EXPECT_EQ(Settings::instance()->keptAsidePath(), "");
  EXPECT_EQ(services.boxes->shown().size(), 2u);
}

// readFile() returns null for each unusable file, and the box tells the cases apart: a missing
// file is silent, while a folder, a parse error and a wrong root element each have their own text.
TEST_F(SettingsFilesTest, ReadingReportsEveryUnusableFileButAMissingOne) {
  const fs::path folder = dir / "files";
  writeText(folder / "good.xml", "<settings major='3'><vars></vars></settings>");
  writeText(folder / "broken.xml", "<settings><vars></settings>");
  writeText(folder / "other.xml", "<options></options>");
  fs::create_directories(folder / "folder.xml");
  // The offsets expected for broken.xml can be counted in its text: "<settings>" fills 0 to 9,
  // "<vars>" fills 10 to 15, so the mismatched closing tag starts at 16, and 10 is where the
  // content of the unclosed root begins.
  struct Case {
    const char* name;
    const char* box;  // empty: none
  } cases[] = {
      {"missing.xml", ""},
      {"folder.xml", "Trouble reading settings file [Is a directory]"},
      {"broken.xml",
       "error in settings: error at offset 16: Closing tag mismatch close=</settings> open=<vars>. "
       "error at offset 10: Ending tag not found for <settings>"},
      {"other.xml", "settings file corrupt"},
  };
  for (const auto& c : cases) {
    // Boxes pile up across calls, so each case starts with an empty list.
    services.boxes->clear();
    EXPECT_EQ(Settings::readFile((folder / c.name).string()), nullptr) << c.name;
    EXPECT_EQ(boxTexts(), std::string(c.box).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
        << c.name;
  }
  auto good = Settings::readFile((folder / "good.xml").string());
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->getMarkup(), "<settings major='3'><vars></vars></settings>");
  // The tree comes back as a detached root that the caller holds.
  EXPECT_EQ(good->parent(), nullptr);
}

// The mode argument decides about line ends. The markup shows it because it gives back the text
// between the tags as it was read.
TEST_F(SettingsFilesTest, TextModeReadsCarriageReturnLineEndsAsLineFeedsAndBinaryModeKeepsThem) {
  const fs::path file = dir / "files" / "crlf.xml";
  // The last carriage return stands before "<" and not before a line feed, so text mode keeps it:
  // "\r\n\r" becomes "\n\r".
  writeText(file, "<settings>\r\n\t<vars>\r\n\t</vars>\r\n\r</settings>");
  auto text = Settings::readFile(file.string(), "r");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getMarkup(), "<settings>\n\t<vars>\n\t</vars>\n\r</settings>");
  auto binary = Settings::readFile(file.string(), "rb");
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(binary->getMarkup(), "<settings>\r\n\t<vars>\r\n\t</vars>\r\n\r</settings>");
}

// In the old folder lie files of the client mixed with foreign ones. skin.dat and the numbered
// files move, cmdlist1.xml ends up in both places, and the hidden file, the notes and the pictures
// stay.
TEST_F(SettingsFilesTest, MigrationMovesOnlyTheClientsOwnFilesAndKeepsTheCommandListCache) {
  const fs::path from = dir / "old";
  const fs::path to = dir / "new";
  writeText(from / "skin.dat", "dark.skn");
  writeText(from / ".hidden", "h");
  writeText(from / "notes.txt", "someone else's");
  writeText(from / "GS3" / "12.xml", "b");
  writeText(from / "GS3" / "photo.png", "p");
  writeText(from / "BV4" / "cmdlist1.xml", "c");
  writeText(from / "BV4" / "34.xml", "d");
  writeText(from / "Pictures" / "holiday.jpg", "j");
  fs::create_directories(to);

  // The target comes first and the source second, both with a trailing slash.
  migrateSettingsDirectory(to.string() + "/", from.string() + "/");
  EXPECT_EQ(allFiles(), (std::vector<std::string>{"new/BV4/34.xml", "new/BV4/cmdlist1.xml", "new/GS3/12.xml",
                                                  "new/skin.dat", "old/.hidden", "old/BV4/cmdlist1.xml",
                                                  "old/GS3/photo.png", "old/Pictures/holiday.jpg", "old/notes.txt"}));
  // A subfolder with nothing to move is not even created at the target.
  EXPECT_FALSE(fs::exists(to / "Pictures"));
  EXPECT_TRUE(services.boxes->shown().empty());

  // A fresh machine has no old folder: quiet. An old folder that is there but empty is odd.
  migrateSettingsDirectory(to.string() + "/", (dir / "absent/").string());
  EXPECT_TRUE(services.boxes->shown().empty());
  fs::create_directories(dir / "empty");
  migrateSettingsDirectory(to.string() + "/", (dir / "empty/").string());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Odd, there were no files in your settings directory."}));
}

TEST_F(SettingsFilesTest, FoldersFollowTheUserFoldersAndTheFormerNameMovesOverOnce) {
  // Started from the home folder: a "settings" folder there is none of ours.
  const fs::path home = dir / "home";
  // Bait: a folder called "settings" in the working directory must not be taken for the client's
  // own.
  writeText(home / "settings" / "taxes.xml", "t");
  const fs::path savedCwd = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the test goes on.
  fs::current_path(home);
  EXPECT_EQ(settingsDirectory(), (dir / "data" / "kestrane" / "settings").string() + "/");
  EXPECT_EQ(userSettingsDirectory(), userFolder().string() + "/");
  fs::current_path(savedCwd);
  EXPECT_EQ(allFiles(), (std::vector<std::string>{"home/settings/taxes.xml"}));  // nothing made, nothing moved

  // The folder of the former name moves over when the new one is not there yet.
  const fs::path former = dir / "config" / "tidefall";
  EXPECT_EQ(formerUserSettingsDirectory(), former.string() + "/");
  writeText(former / "GS4" / "4711.xml", "<settings/>");
  writeText(former / "skin.dat", "dark.skn");
  // The folder was already worked out above; the reset makes the next call look again, now that
  // the former folder has content.
  resetSettingsFolders();
  // Asking for the path is what triggers the move; the checks after it rely on this call.
  EXPECT_EQ(userSettingsDirectory(), userFolder().string() + "/");
  EXPECT_EQ(readText(userFolder() / "GS4" / "4711.xml"), "<settings/>");
  EXPECT_EQ(readText(userFolder() / "skin.dat"), "dark.skn");
  EXPECT_FALSE(fs::exists(former / "GS4"));

  // Once the new folder is there, the former one is left alone.
  writeText(former / "GS5" / "99.xml", "<settings/>");
  resetSettingsFolders();
  // Called for its side effect alone: it would move GS5 if the existing new folder did not prevent
  // it.
  userSettingsDirectory();
  EXPECT_TRUE(fs::exists(former / "GS5" / "99.xml"));
  EXPECT_FALSE(fs::exists(userFolder() / "GS5"));
}

// An empty instance name selects the per-server folder, and naming the instance later carries its
// files over to the per-user folder.
TEST_F(SettingsFilesTest, TheServerFolderMovesToTheNamedInstanceOrIsUsedItself) {
  writeText(dir / "settings" / "game.example.com4900" / "cmdlist1.xml", "<cmdlist/>");
  Settings::instance()->setInstance("");
  EXPECT_EQ(settingsFolder(), (dir / "settings" / "game.example.com4900").string() + "/");
  Settings::instance()->setInstance("GS4");
  EXPECT_EQ(settingsFolder(), userFolder().string() + "/GS4/");
  EXPECT_EQ(instanceName(), "GS4");
  EXPECT_EQ(readText(userFolder() / "GS4" / "cmdlist1.xml"), "<cmdlist/>");

  // Without a connection there is no server folder, and so no file at all.
  services.link->serverPrefix.clear();
  // With neither a prefix nor an instance there is no folder to build on, so even a valid player
  // id gives an empty path.
  Settings::instance()->setInstance("");
  Settings::instance()->setPlayerId("4711");
  EXPECT_EQ(Settings::instance()->filePath(), "");
}

}  // namespace
}  // namespace kestrane::test
