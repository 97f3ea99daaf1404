/*
 * Checks how an entry's menu and command templates are filled with an id, a noun and an extra, and
 * what running the entry sends and echoes. The first two tests call the filling functions alone,
 * while the others run whole entries and compare three records: lines sent to the server, link
 * events and message boxes. Reading a record also empties it, so each check sees only what came
 * after the last one.
 */
#include <gtest/gtest.h>

#include "tests/kestrane/link/commands/CommandsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class DatabaseCommandsTest : public CommandsFixture {};

TEST_F(DatabaseCommandsTest, MenuTextsTakeTheNounAndTheExtra) {
  struct Case {
    const char* menu;
    const char* noun;
    const char* extra;
    const char* expected;
  };
  // In "weigh %@" the "%" becomes "@x" and the "@" becomes "50%". Filling "%" first and then
  // searching the result for "@" would hit the one inside "@x" and give "weigh 50%x@".
  const Case cases[] = {
      {"look at @ now", "sword", "", "look at sword now"},
      {"look at @ now", "", "", "look at now"},  // the "@" goes with the blank after it
      {"put @ in %", "gem", "sack", "put gem in sack"},
      {"@ and @ % %", "a", "b", "a and @ b %"},  // only the first of each
      {"@", "", "", ""},
      {"weigh %@", "50%", "@x", "weigh @x50%"},  // filled text is never filled again
      {"plain", "x", "y", "plain"},
  };
  for (const Case& c : cases) {
    auto entry = element(std::string("<c menu='") + c.menu + "'/>");
    EXPECT_EQ(findMenuCommand(entry.get(), c.noun, c.extra), c.expected) << c.menu;
  }
  EXPECT_EQ(findMenuCommand(nullptr, "x", "y"), "<< not found >>");
  EXPECT_EQ(findMenuCommand(element("<c/>").get(), "x", "y"), "");
}

TEST_F(DatabaseCommandsTest, CommandsTakeTheIdAfterTheHashAndFillEachPlaceholderOnce) {
  struct Case {
    const char* command;
    const char* id;
    const char* noun;
    const char* extra;
    const char* expected;
  };
  // The id goes in behind the "#", which stays: "## @@" with id 5 and noun n gives "#5# n@", the
  // second "#" and "@" being left over.
  const Case cases[] = {
      {"look #", "123", "sword", "", "look #123"},
      {"put # in %", "12", "gem", "#9", "put #12 in #9"},
      {"get @ from #", "7", "red gem", "", "get red gem from #7"},
      // The id, the noun and the extra are taken as they stand: their "@", "%" or "#" stay.
      {"x # @ %", "1@%", "n%@", "e@", "x #1@% n%@ e@"},
      {"## @@", "5", "n", "", "#5# n@"},
      {"none", "1", "2", "3", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(fillCommand(c.command, c.id, c.noun, c.extra), c.expected) << c.command;
}

TEST_F(DatabaseCommandsTest, RunningAnEntrySendsItsCommandAndEchoesTheLinkedObject) {
  auto entry = element("<c coord='1' menu='put @ in % &amp; close' command='put #@ in %'/>");
  auto link = element("<a exist='55' noun='gem'>red gem</a>");
  // The fourth argument fills the "%" of the menu text and the fifth that of the command, so the
  // echo says "sack" while the server gets "#66". The noun is sent raw but escaped in the echo,
  // where it replaces the link's own text.
  CommandDatabase::runCommand(entry.get(), "55", "red <gem>", "sack", "#66", link.get());
  EXPECT_EQ(sent(), Lines{"<c>put #55red <gem> in #66\n"});
  EXPECT_EQ(links->take(), (Lines{"[smain] >", "prompt shown",
                                  "echo put <a exist='55' noun='gem'>red &lt;gem&gt;</a> in sack &amp; close"}));

  // With the prompt shown no ">" is added; a link that is not an element pair still parses.
  CommandDatabase::runCommand(entry.get(), "1", "x", "y", "z", element("<a exist='1'/>").get());
  // A self-closed tag has no end tag to wrap the noun in, so the noun follows it.
  EXPECT_EQ(links->take(), (Lines{"echo put <a exist='1'/>x in y &amp; close"}));
  sent();

  // Without a link the echo is plain text.
  CommandDatabase::runCommand(entry.get(), "1", "x", "y", "z", nullptr);
  EXPECT_EQ(sent(), Lines{"<c>put #1x in z\n"});
  EXPECT_TRUE(links->take().empty());
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(DatabaseCommandsTest, ALinkNamingAnEntryRunsItWithoutItemValues) {
  serverSends("<cmdlist><c coord='2' menu='tap @ %' command='tap #@%'/></cmdlist>");
  links->prompt = true;
  runLinkCommand("2", "77", "door", nullptr);
  // No item comes with a link, so "%" is filled with the text "itemNounNotSet", which is sent as
  // it stands.
  EXPECT_EQ(sent(), Lines{"<c>tap #77dooritemNounNotSet\n"});
  runLinkCommand("3", "77", "door", nullptr);
  EXPECT_EQ(boxTexts(), Lines{"requested command not found"});
  EXPECT_TRUE(sent().empty());
}

TEST_F(DatabaseCommandsTest, MissingEntriesAndCommandsAreReportedAndNothingIsSent) {
  CommandDatabase::runCommand(nullptr, "1", "x", "", "", nullptr);
  // The entry has a menu text but no command. The check comes before the echo, so not even the
  // echo is left behind.
  CommandDatabase::runCommand(element("<c coord='1' menu='m'/>").get(), "1", "x", "", "", nullptr);
  EXPECT_EQ(boxTexts(), (Lines{"requested command not found", "command definition invalid"}));
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(links->take().empty());
}

}  // namespace
}  // namespace kestrane::test
