/*
 * Checks how the player's text log gets its file: which names it suggests, takes or refuses, and
 * what happens when opening or writing fails. Text enters through windowLogHooks(), whose
 * startLog() asks in a file dialog, while Logging::startLog(false) opens the log without one.
 * Dialogs and message boxes are scripted, so an answer has to be queued before the call that shows
 * them. Logging is one shared instance, which the fixture destroys after a test and wherever a new
 * run of the client is needed. The settings and the character's name decide the suggestion, with
 * "Log" as the last resort.
 */
#include "kestrane/link/windows/Logging.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/LogFileNames.h"
#include "kestrane/link/windows/WindowLog.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"
#include "tests/kestrane/core/settings/SettingsFixture.h"

namespace kestrane::test {
namespace {

// The counter goes before the last extension and replaces a number in parentheses at the end of
// the stem. Log(3).txt with counter 1 gives Log(1).txt, while "()" and "(2a)" are no numbers and
// stay, giving Log()(1).txt and Log(2a)(1).txt. The dot in the folder name logs.d starts no
// extension.
TEST(LogFileNamesTest, ANumberReplacesTheOneTheStemEndedWith) {
  const struct {
    const char* path;
    int counter;
    const char* next;
  } cases[] = {
      {"Log.txt", 1, "Log(1).txt"},         {"Log(1).txt", 2, "Log(2).txt"},
      {"Log(3).txt", 1, "Log(1).txt"},      {"/home/p/logs.d/Tali", 7, "/home/p/logs.d/Tali(7)"},
      {"a.b.log", 998, "a.b(998).log"},     {"Log().txt", 1, "Log()(1).txt"},
      {"Log(2a).txt", 1, "Log(2a)(1).txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberedLogFileName(c.path, c.counter), c.next) << c.path;
}

// Separators, colons and control characters turn into underscores, and leading dots are dropped.
// Of "../../.bashrc" the first two dots go and both slashes are replaced, which leaves
// "_.._.bashrc". When nothing remains, as with ".." or an empty name, the result is "Log".
TEST(LogFileNamesTest, TheServersNameBecomesOneFileNameThatStaysInItsFolder) {
  const struct {
    std::string name;
    const char* safe;
  } cases[] = {
      {"Tali", "Tali"},
      {"../../.bashrc", "_.._.bashrc"},
      {"a/b\\c:d", "a_b_c_d"},
      {"..", "Log"},
      {"", "Log"},
      {".hidden", "hidden"},
      {std::string("x\ny\0z", 5), "x_y_z"},
      {std::string(300, 'k'), nullptr},
  };
  // The name with a NUL in it is built with its length of 5, because a plain literal would end at
  // the NUL and leave the z out of the test.
  for (const auto& c : cases) {
    const std::string safe = safeLogFileName(c.name);
    // The name of 300 letters has no exact result listed. It is held to the bounds below: no slash
    // and at most 100 bytes.
    if (c.safe != nullptr) {
      EXPECT_EQ(safe, c.safe) << c.name;
    }
    EXPECT_EQ(safe.find('/'), std::string::npos);
    EXPECT_LE(safe.size(), 100u);
  }
}

class LoggingTest : public SettingsFixture {
 protected:
  // The scripted dialogs are installed after the base has set up, and the character's name gives
  // the default file name "Tali" that most expectations here build on.
  void SetUp() override {
    SettingsFixture::SetUp();
    platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(dialogs));
    ServerInterface::instance().setCharacterName("Tali");
  }
  // The log instance outlives a single test, so it is destroyed before the base tears down.
  // Otherwise an open file or a remembered failure would carry over into the next test.
  void TearDown() override {
    Logging::destroyInstance();
    SettingsFixture::TearDown();
  }

  void logIn() { serverSends("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>"); }
  fs::path logFolder() const { return dir / "data" / "kestrane" / "logs"; }
  // The next run of the client: a new log object, the same settings.
  static void restartLog() { Logging::destroyInstance(); }
  // Counts boxes, not occurrences: a box that holds the text twice still adds one. Tests use it to
  // prove that an error is shown once and not again for each failed call.
  std::size_t boxesWith(const std::string& text) const {
    std::size_t n = 0;
    for (const std::string& shown : boxTexts()) n += shown.find(text) != std::string::npos;
    return n;
  }

  // The fixture keeps its own reference next to the one handed to the services, so that a test can
  // queue answers and read the requests afterwards.
  std::shared_ptr<platform::ScriptedFileDialogs> dialogs = std::make_shared<platform::ScriptedFileDialogs>();
  WindowLogInstallation installation;
};

// Text that comes before logIn() is dropped without a trace: no file, no logs folder and no error
// box.
TEST_F(LoggingTest, NothingIsWrittenBeforeTheServersSettingsArrive) {
  windowLogHooks().writeLog("early\r\n");
  EXPECT_FALSE(Logging::instance().isOpen());
  EXPECT_FALSE(fs::exists(logFolder()));
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(LoggingTest, OnlyThePlayerStartsTheLogInASaveDialogAndTheNextStartNumbersBesideIt) {
  logIn();
  // A window logged by its settings writes nothing until the player starts the log.
  windowLogHooks().writeLog("before\r\n");
  EXPECT_FALSE(Logging::instance().isOpen());
  EXPECT_FALSE(fs::exists(logFolder()));

  // The answer names a file without an extension, and the log writes to exactly that path. The
  // extension "txt" is just passed to the dialog as its default.
  dialogs->answerNext((logFolder() / "Tali").string());
  ASSERT_TRUE(windowLogHooks().startLog());
  ASSERT_EQ(dialogs->shown().size(), 1u);
  const platform::OpenFileRequest& asked = dialogs->shown()[0];
  EXPECT_EQ(asked.title, "Log File");
  EXPECT_TRUE(asked.saving) << "a dialog with a field for the name";
  EXPECT_FALSE(asked.askBeforeReplacing) << "the log asks its own question, which offers to add to the file";
  EXPECT_FALSE(asked.fileMustExist);
  EXPECT_EQ(asked.folder, logFolder().string());
  EXPECT_EQ(asked.fileName, "Tali");
  EXPECT_EQ(asked.defaultExtension, "txt");
  windowLogHooks().writeLog("You see a lantern.\r\n");
  windowLogHooks().writeLog("caf\xE9 \"quoted\" <b>\r\n");
  // The bytes go to the file as they came: the single byte E9 is not converted to UTF-8, and
  // quotes and angle brackets are not escaped.
  EXPECT_EQ(readText(logFolder() / "Tali"), "You see a lantern.\r\ncaf\xE9 \"quoted\" <b>\r\n");
  EXPECT_EQ(Settings::instance()->getMisc("logFile"), "Tali") << "a name in the logs folder";

  // The next run starts closed; the dialog suggests the name beside the file there, which the
  // player takes.
  restartLog();
  windowLogHooks().writeLog("not logged\r\n");
  // The setting now holds "Tali", yet a new log instance does not resume by itself. Text is
  // dropped until startLog() succeeds again.
  EXPECT_FALSE(fs::exists(logFolder() / "Tali(1)"));
  dialogs->answerNext((logFolder() / "Tali(1)").string());
  ASSERT_TRUE(windowLogHooks().startLog());
  EXPECT_EQ(dialogs->shown().back().fileName, "Tali(1)");
  windowLogHooks().writeLog("second run\r\n");
  EXPECT_EQ(readText(logFolder() / "Tali(1)"), "second run\r\n");
  EXPECT_EQ(readText(logFolder() / "Tali"), "You see a lantern.\r\ncaf\xE9 \"quoted\" <b>\r\n");
  EXPECT_EQ(Settings::instance()->getMisc("logFile"), "Tali(1)");
  EXPECT_TRUE(services.boxes->shown().empty()) << "a name no file has asks nothing";

  // The last logged window stops: the file closes and later text is not written.
  windowLogHooks().closeLog();
  windowLogHooks().writeLog("third\r\n");
  EXPECT_FALSE(Logging::instance().isOpen());
  EXPECT_FALSE(fs::exists(logFolder() / "Tali(2)"));
  EXPECT_TRUE(boxTexts().empty());
}

// Each case cancels the dialog and looks at the name it was offered. A number counts as taken
// whether its file has ".txt" or not: with Tali, Tali(1).txt and Tali(2) present, the first free
// name is Tali(3).
TEST_F(LoggingTest, TheSaveDialogSuggestsTheNameTheLogWillHave) {
  logIn();
  const struct {
    std::vector<const char*> there;  // files in the logs folder
    const char* setting;             // "logFile"; empty: the character's name
    const char* suggested;
  } cases[] = {
      {{}, "", "Tali"},
      {{"Tali"}, "", "Tali(1)"},
      // The dialog gives a bare name its ".txt": that file counts.
      {{"Tali.txt"}, "", "Tali(1)"},
      {{"Tali", "Tali(1).txt", "Tali(2)"}, "", "Tali(3)"},
      {{"story.txt", "story(1).txt"}, "story.txt", "story(2).txt"},
      {{"story.log"}, "story.log", "story(1).log"},
  };
  for (const auto& c : cases) {
    // The folder is emptied for each case, since a file left from the one before would shift the
    // number expected next.
    fs::remove_all(logFolder());
    fs::create_directories(logFolder());
    for (const char* name : c.there) writeText(logFolder() / name, "earlier");
    Settings::instance()->setMisc("logFile", c.setting);
    restartLog();
    // An empty answer stands for a cancelled dialog, so startLog() returns false and opens
    // nothing, but the request it made can still be read.
    dialogs->answerNext(std::nullopt);
    EXPECT_FALSE(windowLogHooks().startLog());
    ASSERT_FALSE(dialogs->shown().empty());
    EXPECT_EQ(dialogs->shown().back().fileName, c.suggested) << c.setting << " with " << c.there.size() << " files";
  }
  // The name suggested is the file written.
  dialogs->answerNext((logFolder() / "story(1).log").string());
  // The last case left "story.log" in both the setting and the folder, so the file picked here is
  // the one that case suggested, and the earlier file has to keep its text.
  ASSERT_TRUE(windowLogHooks().startLog());
  windowLogHooks().writeLog("new\r\n");
  EXPECT_EQ(readText(logFolder() / "story(1).log"), "new\r\n");
  EXPECT_EQ(readText(logFolder() / "story.log"), "earlier");
  EXPECT_EQ(Logging::instance().openPath(), (logFolder() / "story(1).log").string());
}

// There is neither a logIn() nor a character's name here, so the suggestion falls back to "Log".
// Starting from the dialog does not depend on the server's settings having arrived.
TEST_F(LoggingTest, WithoutTheServersSettingsThePlayersLogStillStarts) {
  ServerInterface::instance().setCharacterName("");
  dialogs->answerNext((logFolder() / "Log").string());
  ASSERT_TRUE(windowLogHooks().startLog());
  EXPECT_EQ(dialogs->shown().at(0).fileName, "Log");
  EXPECT_TRUE(fs::is_directory(logFolder())) << "made for the dialog to open in";
  windowLogHooks().writeLog("demo\r\n");
  EXPECT_EQ(readText(logFolder() / "Log"), "demo\r\n");
}

// Taken as a path, this name would climb from data/kestrane/logs three levels up to "escape" in
// the test's own folder. With the leading dots dropped and the slashes replaced it is one file
// name in the logs folder.
TEST_F(LoggingTest, AServerNameThatReachesOutOfTheFolderStaysInIt) {
  ServerInterface::instance().setCharacterName("../../../escape");
  logIn();
  ASSERT_TRUE(Logging::instance().startLog(false));
  windowLogHooks().writeLog("x");
  EXPECT_EQ(readText(logFolder() / "_.._.._escape"), "x");
  EXPECT_FALSE(fs::exists(dir / "escape"));
}

TEST_F(LoggingTest, TheServersLogSwitchAndFileNameWriteNothing) {
  logIn();
  const fs::path target = dir / "any" / "folder" / "x.txt";
  // The folder of the target is made beforehand, so a missing folder cannot be the reason why no
  // file appears there.
  fs::create_directories(target.parent_path());
  serverSends(
      "<settings client=\"1.1.0.0\" major=\"7\"><stream><w id=\"smain\" log=\"t\"/></stream><misc><m "
      "id=\"logFile\" value=\"" +
      target.string() + "\"/></misc></settings>");
  windowLogHooks().writeLog("the server's text\r\n");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(logFolder()));
  EXPECT_FALSE(Logging::instance().isOpen());
  EXPECT_TRUE(boxTexts().empty());
}

// A relative name may use subfolders, but an absolute path, a ".." part or a part that starts with
// a dot is refused. The log then still opens, under the character's name.
TEST_F(LoggingTest, TheSettingNamesAFileInTheLogsFolderOnly) {
  logIn();
  const struct {
    std::string value;
    const char* opens;  // below the logs folder; null: refused, the default name is used
  } cases[] = {
      {"story.txt", "story.txt"},
      {"harbour/story.txt", "harbour/story.txt"},
      {(dir / "mine" / "x.txt").string(), nullptr},
      {"../x.txt", nullptr},
      {"harbour/../../x.txt", nullptr},
      {".config/autostart/x.desktop", nullptr},
      {"harbour/.hidden", nullptr},
  };
  clientFlags().debugOutput = true;
  for (const auto& c : cases) {
    Settings::instance()->setMisc("logFile", c.value);
    restartLog();
    ASSERT_TRUE(Logging::instance().startLog(false)) << c.value;
    const fs::path expected = logFolder() / (c.opens != nullptr ? c.opens : "Tali");
    EXPECT_EQ(Logging::instance().fileName(), expected.string()) << c.value;
    // The comparison works both ways: a refused value has to be reported with its text, and an
    // accepted one must not be.
    EXPECT_EQ(debugSaid("log file refused, not a name in the logs folder: [" + c.value + "]"), c.opens == nullptr)
        << c.value;
    Logging::instance().stopLog();
  }
  EXPECT_FALSE(fs::exists(dir / "mine"));
  EXPECT_FALSE(fs::exists(dir / "x.txt"));
  EXPECT_FALSE(fs::exists(logFolder() / ".config"));

  // A refused name that arrives while the player's log is open changes nothing.
  Settings::instance()->setMisc("logFile", "story.txt");
  Settings::instance()->apply(kSettingsAll);
  ASSERT_TRUE(Logging::instance().startLog(false));
  Settings::instance()->setMisc("logFile", "/etc/x");
  Settings::instance()->apply(kSettingsAll);
  EXPECT_TRUE(Logging::instance().isOpen());
  EXPECT_EQ(Logging::instance().fileName(), (logFolder() / "story.txt").string());
}

// The player picks a file that is there: asked whether to add to it or replace it, the log goes
// to that file as answered, or nowhere when the player cancels; never to another name.
TEST_F(LoggingTest, AFileThePlayerPicksThatIsThereIsAddedToOrReplacedAsAnswered) {
  logIn();
  const fs::path picked = dir / "mine" / "Log(3).txt";
  const struct {
    platform::BoxAnswer answer;
    bool opens;
    const char* after;  // the file's bytes once "new" is logged
  } cases[] = {
      {platform::BoxAnswer::Yes, true, "old\r\nnew\r\n"},
      {platform::BoxAnswer::No, true, "new\r\n"},
      {platform::BoxAnswer::Cancel, false, "old\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    fs::remove_all(dir / "mine");
    writeText(picked, "old\r\n");
    // This neighbour has to survive each answer. It also takes number 1, which is why the dialog
    // after the loop suggests Log(2).txt.
    writeText(dir / "mine" / "Log(1).txt", "older");
    // Boxes of the case before are cleared, so the count of one below belongs to this start alone.
    services.boxes->clear();
    services.boxes->answerNext(c.answer);
    dialogs->answerNext(picked.string());
    EXPECT_EQ(windowLogHooks().startLog(), c.opens);
    ASSERT_EQ(services.boxes->shown().size(), 1u);
    const platform::BoxRequest& box = services.boxes->shown()[0].request;
    EXPECT_EQ(box.title, "Existing Log File");
    EXPECT_EQ(box.text,
              "\"Log(3).txt\" is there already.\r\n\r\nAdd the log to the end of it, or replace what it holds?");
    EXPECT_EQ(box.buttons, platform::BoxButtons::YesNoCancel);
    EXPECT_EQ(box.yesLabel, "&Add to It");
    EXPECT_EQ(box.noLabel, "&Replace It");
    windowLogHooks().writeLog("new\r\n");
    EXPECT_EQ(readText(picked), c.after);
    // With Cancel no log is open, so openPath() is empty and the "new" written above went nowhere.
    EXPECT_EQ(Logging::instance().openPath(), c.opens ? picked.string() : std::string());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "mine"), fs::directory_iterator()), 2) << "no other file";
    EXPECT_EQ(readText(dir / "mine" / "Log(1).txt"), "older");
    windowLogHooks().closeLog();
  }
  // A place outside the logs folder is the player's for this run: it is not stored in the
  // settings, which travel to the server and back.
  EXPECT_EQ(Settings::instance()->getMisc("logFile"), "");
  // The dialog starts where the player chose last, with the first name there that no file has.
  EXPECT_FALSE(windowLogHooks().startLog());
  EXPECT_EQ(dialogs->shown().back().folder, (dir / "mine").string());
  EXPECT_EQ(dialogs->shown().back().fileName, "Log(2).txt");

  // A picked name that is no plain file (a pipe) is refused, not waited on.
  const fs::path pipe = dir / "mine" / "pipe.txt";
  // Opening a pipe for writing normally blocks until something reads from it, which would hang the
  // client at this point.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Adding and replacing are both tried, since either answer leads to opening the file. Each
  // attempt ends in one error box, hence the two counted below.
  for (const platform::BoxAnswer answer : {platform::BoxAnswer::Yes, platform::BoxAnswer::No}) {
    services.boxes->answerNext(answer);
    dialogs->answerNext(pipe.string());
    EXPECT_FALSE(windowLogHooks().startLog());
    EXPECT_FALSE(Logging::instance().isOpen());
  }
  EXPECT_EQ(boxesWith("unable to open the requested log file"), 2u);
}

TEST_F(LoggingTest, WhenEveryNameIsTakenTheErrorShowsOnceAndThePlayerTriesAgain) {
  logIn();
  writeText(logFolder() / "Log.txt", "");
  // Together with Log.txt this takes the numbers 1 to kNamesTried - 1, so the search runs out of
  // names instead of finding a free one.
  for (int i = 1; i < Logging::kNamesTried; ++i) writeText(logFolder() / ("Log(" + std::to_string(i) + ").txt"), "");
  Settings::instance()->setMisc("logFile", "Log.txt");
  restartLog();
  EXPECT_FALSE(Logging::instance().startLog(false));
  windowLogHooks().writeLog("a");
  // The first failure is remembered: this call returns false without showing a second box, and so
  // does text written in between.
  EXPECT_FALSE(Logging::instance().startLog(false)) << "only the dialog tries again";
  EXPECT_TRUE(Logging::instance().failed());
  EXPECT_EQ(boxesWith("unable to open the requested log file"), 1u);
  EXPECT_FALSE(fs::exists(logFolder() / "Log(999).txt"));

  // Ticking a log box asks again; the dialog suggests the name freed since.
  fs::remove(logFolder() / "Log(500).txt");
  dialogs->answerNext((logFolder() / "Log(500).txt").string());
  EXPECT_TRUE(windowLogHooks().startLog());
  EXPECT_EQ(dialogs->shown().back().fileName, "Log(500).txt");
  windowLogHooks().writeLog("c");
  EXPECT_EQ(readText(logFolder() / "Log(500).txt"), "c");
  EXPECT_EQ(boxesWith("unable to open the requested log file"), 1u);
}

// Text shown while a report of the log is made (the debug window logged too) is not logged.
class LoggingDebugOutput : public platform::DebugOutput {
 public:
  // Writes back into the log while the log is reporting a failure. If that text were logged as
  // well, its own failed write would be reported in turn, and the two would call each other
  // without end.
  void write(std::string_view text) override {
    lines.emplace_back(text);
    windowLogHooks().writeLog("debug: " + std::string(text));
  }
  std::vector<std::string> lines;
};

TEST_F(LoggingTest, FailedWritesAreReportedOncePerRunOfFailuresWithoutLoggingTheReport) {
  auto debug = std::make_shared<LoggingDebugOutput>();
  platform::Services::instance().install(std::shared_ptr<platform::DebugOutput>(debug));
  logIn();
  ASSERT_TRUE(Logging::instance().startLog(false));
  windowLogHooks().writeLog("kept\r\n");
  const std::string path = Logging::instance().openPath();
  ASSERT_FALSE(path.empty());

  // The disk fills up: the log's descriptor now writes to a full device.
  int logFile = -1;
  // The log does not expose its descriptor, so it is found through the process's own table, where
  // each entry is a link to the open file. The error code absorbs entries that cannot be read.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) == path) logFile = std::stoi(entry.path().filename().string());
  }
  ASSERT_GE(logFile, 0);
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // dup2 puts the full device behind the descriptor number the log already holds. The log notices
  // nothing until its next write fails for lack of space.
  ASSERT_EQ(::dup2(full, logFile), logFile);
  ::close(full);

  for (const char* text : {"one", "two", "three"}) windowLogHooks().writeLog(text);
  EXPECT_EQ(boxesWith("unable to write to log file"), 1u);
  EXPECT_TRUE(Logging::instance().isOpen()) << "later writes are still tried";
  // Shows that a report really went through the debug output above, without which the write back
  // into the log would not have been tried.
  EXPECT_FALSE(debug->lines.empty());
}

}  // namespace
}  // namespace kestrane::test
