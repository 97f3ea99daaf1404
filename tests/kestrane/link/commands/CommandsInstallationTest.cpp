/*
 * Checks that the command list hooks reach the command database and the server menu only while a
 * CommandsInstallation object lives. A clicked link sends a menu request, the server's answer
 * waits until showPendingMenu() shows it, and the chosen entry goes out as a command. Inner scopes
 * end the installation, so the same hooks can be tried without it.
 */
#include <gtest/gtest.h>

#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/link/commands/CommandsInstallation.h"
#include "kestrane/link/text/LinkActions.h"
#include "kestrane/link/text/LinkData.h"
#include "tests/kestrane/link/commands/CommandsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class CommandsInstallationTest : public CommandsFixture {};

TEST_F(CommandsInstallationTest, AClickedObjectLinkAsksForItsMenuWhichThePromptShows) {
  serverSends("<cmdlist><c coord='look' menu='look at @' command='look #'/><c coord='2' command='tap #@%'/></cmdlist>");
  {
    CommandsInstallation installed;
    LinkData::create(*element("<a exist='42' noun='gem'>red gem</a>"))->buildLink({30, 40});
    EXPECT_EQ(sent(), Lines{"<c>_menu #42 1\n"});
    ASSERT_NE(menu().clickedLink(), nullptr);
    EXPECT_EQ(menu().clickedLink()->getMarkup(), "<a exist='42' noun='gem'>red gem</a>");

    serverSends("<menu id='1' cat_list='unknown'><mi coord='look' noun='gem'/></menu>");
    // Queued before the menu is shown: 1 picks its first entry. The "@" in the menu text becomes
    // the noun, giving "look at gem".
    links->menuAnswers = {1};
    commandListHooks().showPendingMenu();
    EXPECT_EQ(links->menus, Lines{"1:look at gem"});
    EXPECT_EQ(sent(), Lines{"<c>look #42\n"});

    // A link that names an entry runs it at once.
    LinkData::create(*element("<a exist='77' noun='door' coord='2'>door</a>"))->buildLink({0, 0});
    // In "tap #@%" the "#" becomes "#77" and the "@" becomes "door"; the "%" gives
    // "itemNounNotSet", as no item noun is known.
    EXPECT_EQ(sent(), Lines{"<c>tap #77dooritemNounNotSet\n"});
  }
  // Without the installation links reach nothing of this.
  commandListHooks().requestServerMenu("42", "gem", {0, 0}, *element("<a exist='42'/>"));
  commandListHooks().runDatabaseCommand("2", "77", "door");
  EXPECT_TRUE(sent().empty());
}

TEST_F(CommandsInstallationTest, TheSettingsStoreLoadsTheCharactersCacheAndTheMainWindowReleasesIt) {
  writeText(cache, "<cmdlist timestamp='8' count='1'>\n<c coord='z'/>\n</cmdlist>");
  {
    CommandsInstallation installed;
    commandListHooks().loadCommandList(cache);
  }
  commandListHooks().loadCommandList(cache + ".other");  // reaches nothing now
  EXPECT_EQ(database().cachePath(), cache);
  EXPECT_EQ(database().timestamp(), "8");
  EXPECT_NE(database().find("z"), nullptr);

  // The main window's end releases the list and what the menu holds.
  menu().request("1", "x", {0, 0}, element("<a exist='1'/>").get());
  // The answer carries the request's own sequence number, so the menu has a pending answer and a
  // clicked link for the release to drop.
  serverSends(std::string("<menu id='") + menu().sequence() + "'/>");
  releaseCommandsOfMainWindow();
  EXPECT_TRUE(database().empty());
  EXPECT_EQ(database().timestamp(), "1");
  EXPECT_FALSE(menu().pending());
  EXPECT_EQ(menu().clickedLink(), nullptr);
}

TEST_F(CommandsInstallationTest, TheBuiltInLinksKeepTheServersPromptFlag) {
  // Takes the place of the fixture's recording links, so that runCommand goes through the built-in
  // ones, which must set the flag cleared below.
  CommandLinksInstallation builtIn(std::make_shared<CommandLinks>());
  auto entry = element("<c menu='m' command='go #'/>");
  ServerInterface::instance().setPromptShown(false);
  CommandDatabase::runCommand(entry.get(), "1", "", "", "", nullptr);
  EXPECT_TRUE(ServerInterface::instance().promptShown());
  EXPECT_EQ(sent(), Lines{"<c>go #1\n"});
}

}  // namespace
}  // namespace kestrane::test
