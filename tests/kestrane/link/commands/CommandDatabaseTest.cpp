/*
 * Drives the command database with server tags and cache files and checks its entries, its file,
 * its log and its message boxes. A <cmdlist> merges entries into memory by their coord, a
 * <cmdtimestamp> sets the stamp and writes the cache, and load() reads such a file back. The
 * database is a singleton that remembers its cache path, and load() names that path even when
 * there is no file yet, so tests that expect a cache or log file call it first. The debug output
 * flag decides whether log and debug lines appear.
 */
#include <gtest/gtest.h>

#include "tests/kestrane/link/commands/CommandsFixture.h"

namespace kestrane::test {
namespace {

class CommandDatabaseTest : public CommandsFixture {
 protected:
  // The log file's lines without their date and time.
  std::vector<std::string> logLines() const {
    std::vector<std::string> out;
    std::istringstream in(readText(cache + ".log"));
    // The prefix is 18 characters: eight of date, a blank, eight of time and a blank. A missing
    // log file reads as empty text and gives no lines.
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(18));
    return out;
  }
};

TEST_F(CommandDatabaseTest, ListsMergeEntriesByCoordinate) {
  // The count of new entries is a debug line: without debug output the terminal stays quiet.
  serverSends(
      "<cmdlist><cli coord='1,2' menu='look @' command='look #'/> <cli menu='a'/><cli coord='3' menu='x'/></cmdlist>");
  EXPECT_EQ(services.debug->text(), "");
  clientFlags().debugOutput = true;
  // A newer entry takes the place of the old one; an entry without coord lives under "".
  serverSends("<cmdlist><cli coord='1,2' menu='get @' command='get #'/><cli menu='b'/>stray</cmdlist>");
  // The first list made three entries, under "1,2", "" and "3". This one replaces two of them and
  // adds none, and the stray text is skipped, so the size stays 3.
  EXPECT_EQ(services.debug->text(), "0 inserted\n");
  EXPECT_EQ(database().size(), 3u);
  EXPECT_EQ(database().find("1,2")->getAttribute("menu"), "get @");
  EXPECT_EQ(database().find("")->getAttribute("menu"), "b");
  // findFor looks up by the element's coord attribute, and an element without one gets the entry
  // kept under "".
  EXPECT_EQ(database().findFor(*element("<mi coord='3'/>"))->getAttribute("menu"), "x");
  EXPECT_EQ(database().findFor(*element("<mi/>"))->getAttribute("menu"), "b");
  EXPECT_EQ(database().find("9"), nullptr);

  services.debug->clear();
  serverSends("<cmdlist><cli coord='4'/></cmdlist>");
  EXPECT_EQ(services.debug->text(), "1 inserted\n");
  EXPECT_EQ(database().size(), 4u);

  // There is no cache file yet, so the four entries stay in memory for clear() to delete.
  database().load(cache);  // names the log file
  database().clear();
  EXPECT_TRUE(database().empty());
  EXPECT_EQ(database().timestamp(), "1");
  EXPECT_TRUE(debugSaid("4 commands deleted\n"));
  EXPECT_TRUE(debugSaid(" Dumping old command list\n"));
}

TEST_F(CommandDatabaseTest, TheCacheKeepsEveryEntryAndAnyTimeStamp) {
  database().load(cache);  // names the character's file; there is none yet
  // Long enough to show that neither writing nor reading cuts an entry short.
  const std::string longMenu(3000, 'm');
  serverSends("<cmdlist><cli coord='a' menu='" + longMenu +
              "' command='x #'/><cli coord='b' menu='&amp;&lt;'/></cmdlist>");
  // A time stamp with a quote, "<" and "&" in it must not break the file.
  auto stamp = TeskDomNode::createElement("cmdtimestamp");
  stamp->setAttribute("data", "12\"<&>'3");
  // The handler is called directly, so the awkward stamp can be set as a plain attribute value
  // without being escaped in a server line first.
  ServerCommandRegistry::find("cmdtimestamp")->handle(stamp.get(), nullptr);
  EXPECT_TRUE(boxTexts().empty());

  const std::string text = readText(cache);
  // The stamp is escaped character by character and the count is the number of entries, which
  // load() checks against what it finds.
  EXPECT_EQ(text.rfind("<cmdlist timestamp=\"12&quot;&lt;&amp;&gt;&apos;3\" count=\"2\">\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n<cli coord='a' menu='" + longMenu + "' command='x #'/>\n"), std::string::npos);
  EXPECT_NE(text.find("\n<cli coord='b' menu='&amp;&lt;'/>\n"), std::string::npos);
  // A line break and the ten characters of the closing tag: the file ends without a last line
  // break.
  EXPECT_EQ(text.substr(text.size() - 11), "\n</cmdlist>");

  // A fresh instance has nothing in memory, so what is found below can only come from the file.
  CommandDatabase::destroyInstance();
  database().load(cache);
  EXPECT_EQ(database().timestamp(), "12\"<&>'3");
  ASSERT_EQ(database().size(), 2u);
  EXPECT_EQ(database().find("a")->getAttribute("menu"), longMenu);
  EXPECT_EQ(database().find("b")->getAttribute("menu"), "&<");
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(CommandDatabaseTest, ATimeStampWritesTheCacheWithoutAList) {
  database().load(cache);
  serverSends("<cmdtimestamp data='77'/>");
  EXPECT_EQ(readText(cache), "<cmdlist timestamp=\"77\" count=\"0\">\n</cmdlist>");
  // Before the character's folder is known nothing is written anywhere.
  CommandDatabase::destroyInstance();
  // The new instance has no cache path until load() is called, so the stamp changes in memory only
  // and the file keeps 77.
  serverSends("<cmdtimestamp data='78'/>");
  EXPECT_EQ(database().timestamp(), "78");
  EXPECT_EQ(readText(cache), "<cmdlist timestamp=\"77\" count=\"0\">\n</cmdlist>");
}

TEST_F(CommandDatabaseTest, UnusableCachesAreIgnoredAndTheDatabaseKeepsWhatItHad) {
  struct Case {
    const char* content;
    const char* box;  // empty: no box
    const char* log;
  };
  // The first file claims 3 entries but holds 2, and the second has a count that isn't a number;
  // both are only logged. The last two, one with an unclosed element and one without a cmdlist,
  // show a box as well.
  const Case cases[] = {
      {"<cmdlist timestamp='5' count='3'>\n<c coord='x'/>\n<c coord='y'/>\n</cmdlist>", "",
       "ignoring corrupt local copy"},
      {"<cmdlist timestamp='5' count='many'>\n<c coord='x'/>\n</cmdlist>", "", "ignoring corrupt local copy"},
      {"<cmdlist timestamp='5' count='1'>\n<c coord='x'>\n</cmdlist>",
       "error parsing command database: ", "ignoring local command list which doesn't parse"},
      {"<other/>", "cmdlist not found in command database", "ignoring local command list which doesn't have cmdlist"},
  };
  clientFlags().debugOutput = true;
  for (const Case& c : cases) {
    // Sets the state that the failed load must leave alone. From the second round on the stamp
    // also saves over the cache, so the bad file is written only after it.
    serverSends("<cmdlist><c coord='old'/></cmdlist><cmdtimestamp data='4'/>");
    fs::remove(cache + ".log");
    writeText(cache, c.content);
    database().load(cache);
    EXPECT_EQ(database().timestamp(), "4") << c.content;
    EXPECT_EQ(database().size(), 1u) << c.content;
    EXPECT_NE(database().find("old"), nullptr) << c.content;
    const auto boxes = boxTexts();
    if (*c.box == 0) {
      EXPECT_TRUE(boxes.empty()) << c.content;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.content;
      EXPECT_EQ(boxes[0].rfind(c.box, 0), 0u) << boxes[0];
    }
    const auto log = logLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), cache + " " + c.log) << c.content;
  }
  EXPECT_TRUE(debugSaid("commands count mismatch attribute=3\n actual=2\n"));

  // A missing file changes nothing either.
  database().load((dir / "char" / "none.xml").string());
  EXPECT_EQ(database().size(), 1u);
  EXPECT_TRUE(debugSaid("/none.xml file not found\n"));
}

TEST_F(CommandDatabaseTest, TheListIsFoundBehindLeadingText) {
  // The leading line break puts text in front of the list, so the loader can't rely on the first
  // node being the cmdlist.
  writeText(cache, "\n<cmdlist timestamp='9' count='2'>\n<c coord='x' menu='X'/>\n<c coord='y'/>\n</cmdlist>");
  database().load(cache);
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_EQ(database().timestamp(), "9");
  EXPECT_EQ(database().find("x")->getAttribute("menu"), "X");
  EXPECT_EQ(database().size(), 2u);
}

TEST_F(CommandDatabaseTest, AFailedSaveIsReportedAndLeavesTheOldCache) {
  database().load(cache);
  serverSends("<cmdtimestamp data='1'/>");
  const std::string before = readText(cache);

  // The cache is first written under this name and then takes the old file's place. A folder here
  // blocks the first step, so the old cache is never touched.
  fs::create_directory(cache + ".tmp");  // the new file cannot be made
  serverSends("<cmdtimestamp data='2'/>");
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Couldn't save cmdlist"}));
  EXPECT_EQ(readText(cache), before);
  fs::remove(cache + ".tmp");

  // It cannot take the place of a folder.
  const std::string folder = (dir / "char" / "folder.xml").string();
  // The inner folder keeps the target from being empty, so the finished temporary file can't
  // replace it, and the save fails at its last step.
  fs::create_directories(folder + "/inside");
  database().load(folder);
  serverSends("<cmdtimestamp data='3'/>");
  const auto boxes = boxTexts();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Couldn't close cmdlist");
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  EXPECT_FALSE(fs::exists(folder + ".tmp"));
}

TEST_F(CommandDatabaseTest, LogLinesFromTheLoginWaitForDebugOutput) {
  services.clock = std::make_shared<platform::FakeClock>(0, 1700000000000);  // 2023-11-14, 22:13:20 UTC
  platform::Services::instance().installClockAndTimers(services.clock);
  database().load(cache);  // no room window yet: the lines wait
  serverSends("<noverbupdates/>");
  EXPECT_FALSE(fs::exists(cache + ".log"));
  // The two waiting lines are the missing file and the received tag.
  EXPECT_EQ(database().pendingLog().size(), 2u);

  clientFlags().debugOutput = true;
  // With debug output on, the waiting lines are written first and in their old order, followed by
  // the two for this list.
  serverSends("<cmdlist><c coord='1'/></cmdlist>");
  EXPECT_EQ(logLines(), (std::vector<std::string>{cache + " file not found", cache + " received <noverbupdates/>",
                                                  cache + " Received <cmdlist><c coord='1'/></cmdlist>",
                                                  cache + " applying <cmdlist><c coord='1'/></cmdlist>"}));
  // Each line starts with the local date and time.
  const std::string first = readText(cache + ".log").substr(0, 18);
  // Only the separators are compared, because the digits depend on the local time zone.
  EXPECT_EQ(first.size(), 18u);
  EXPECT_EQ(first[2], '/');
  EXPECT_EQ(first[5], '/');
  EXPECT_EQ(first[8], ' ');
  EXPECT_EQ(first[11], ':');
  EXPECT_EQ(first[17], ' ');
  EXPECT_TRUE(debugSaid(cache + " received <noverbupdates/>\n"));

  // Once the room window is there, lines while debug output is off are dropped.
  clientFlags().debugOutput = false;
  services.link->streamWindows = {"sroom"};
  serverSends("<noverbupdates/>");
  EXPECT_TRUE(database().pendingLog().empty());
  clientFlags().debugOutput = true;
  serverSends("<cmdtimestamp data='5'/>");
  const auto log = logLines();
  EXPECT_EQ(log.size(), 7u);  // the four before, and received, saving, first line
  // Index 4 follows directly on the four earlier lines, which proves that the dropped tag was not
  // written late.
  EXPECT_EQ(log[4], cache + " received <cmdtimestamp data='5'/>");
  EXPECT_EQ(log.back(), cache + " first line <cmdlist timestamp=\"5\" count=\"1\">");
}

}  // namespace
}  // namespace kestrane::test
