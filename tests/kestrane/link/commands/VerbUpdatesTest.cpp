/*
 * Checks the exchange that keeps the command list current: on "updateverbs" the client answers
 * with the time stamp of its list, from which the server can tell what to send. "clear" empties
 * the list first, and "default" names a settings folder whose list is copied to the cache file and
 * loaded if the database is empty. Database and cache file carry over from step to step within a
 * test, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include "tests/kestrane/link/commands/CommandsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class VerbUpdatesTest : public CommandsFixture {};

TEST_F(VerbUpdatesTest, TheClientAnswersWithTheTimeStampItHolds) {
  // No stamp is held yet, so the answer ends in the blank after "update".
  serverSends("<updateverbs/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update \n"});
  serverSends("<cmdtimestamp data='1234'/><updateverbs/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update 1234\n"});
  // "clear" drops the list, so the server sends it whole.
  serverSends("<cmdlist><c coord='1'/></cmdlist><updateverbs clear=''/>");
  // The stamp 1 replaces 1234. The attribute's presence is enough to clear, as its value is empty
  // here.
  EXPECT_EQ(sent(), Lines{"<c>_menu update 1\n"});
  EXPECT_TRUE(database().empty());
  EXPECT_TRUE(links->take().empty());
}

TEST_F(VerbUpdatesTest, BeforeMarkupModeTheKeyGoesFirst) {
  ServerInterface::instance().setMarkupMode(false);
  serverSends("<updateverbs clear='y'/>");
  EXPECT_EQ(sent(), (Lines{"<c>JjNmKuQ\n", "<c>_menu update 1\n"}));
  EXPECT_EQ(links->take(), Lines{"pause 100"});
}

TEST_F(VerbUpdatesTest, AnEmptyDatabaseTakesTheServersDefaultCache) {
  const std::string list = "<cmdlist timestamp='55' count='1'>\n<c coord='d' menu='default'/>\n</cmdlist>";
  writeText(dir / "data" / "settings" / "GS" / "cmdlist1.xml", list);
  database().load(cache);
  serverSends("<updateverbs default='GS'/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update 55\n"});
  EXPECT_EQ(readText(cache), list);
  EXPECT_EQ(database().find("d")->getAttribute("menu"), "default");

  // The per-user folder comes first; a file already in place is never written over, but loaded.
  const std::string mine = "<cmdlist timestamp='66' count='0'>\n</cmdlist>";
  writeText(dir / "config" / "GS" / "cmdlist1.xml", mine);
  // "clear" empties the database before the default is considered. The cache still holds the first
  // list, so the answer is 55 and not the per-user 66.
  serverSends("<updateverbs clear='' default='GS'/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update 55\n"});
  EXPECT_EQ(readText(cache), list);
  fs::remove(cache);
  serverSends("<updateverbs clear='' default='GS'/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update 66\n"});
  EXPECT_EQ(readText(cache), mine);

  // A database that holds entries ignores the default.
  serverSends("<cmdlist><c coord='x'/></cmdlist><cmdtimestamp data='70'/>");
  // With this list back in place, a database that took the default would answer 55 and know "d".
  writeText(cache, list);
  serverSends("<updateverbs default='GS'/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update 70\n"});
  EXPECT_EQ(database().find("d"), nullptr);

  // A default that is nowhere is silent.
  fs::remove(cache);
  serverSends("<updateverbs clear='' default='none'/>");
  EXPECT_EQ(sent(), Lines{"<c>_menu update 1\n"});
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(VerbUpdatesTest, ADefaultOutsideTheSettingsFoldersIsRefused) {
  // A list beside the per-user folder, reachable through parent parts from it.
  const std::string list = "<cmdlist timestamp='77' count='1'>\n<c coord='o' menu='outside'/>\n</cmdlist>";
  // The list really exists, so a name that got through would load it and answer 77.
  writeText(dir / "outside" / "cmdlist1.xml", list);
  fs::create_directories(dir / "config");
  database().load(cache);
  clientFlags().debugOutput = true;
  for (const std::string& name :
       Lines{"../outside", "GS/../../outside", "../../../../../../../some/folder", (dir / "outside").string()}) {
    // "clear" empties the database in each round, as a filled one would ignore the default
    // whatever its name.
    serverSends("<updateverbs default='" + name + "' clear='y'/>");
    EXPECT_EQ(sent(), Lines{"<c>_menu update 1\n"}) << name;
    EXPECT_FALSE(fs::exists(cache)) << name;
    EXPECT_TRUE(database().empty()) << name;
    EXPECT_TRUE(debugSaid("default command list refused, not a folder of the settings: [" + name + "]")) << name;
  }
  EXPECT_TRUE(boxTexts().empty());
}

}  // namespace
}  // namespace kestrane::test
