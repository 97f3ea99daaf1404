/*
 * Takes the server menu through its round: a request numbers itself and remembers the clicked
 * object, a matching reply is held, showPending() pops it up at the prompt, and the chosen number
 * runs an item against the remembered object. The steps only work in that order, because request,
 * reply and shown items are state of one menu object. The pop-up is replaced by a recorder that
 * writes it as text, with "id:label" for an item, "name>(...)" for a submenu, "|" between items
 * and "-" between categories. The picks come from menuAnswers.
 */
#include <gtest/gtest.h>

#include "tests/kestrane/link/commands/CommandsFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class ServerMenuTest : public CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    // The part of menu_cat after the "_" names a submenu inside the category. The entry "bare" has
    // no category and so lands under "unknown".
    serverSends(
        "<cmdlist><c coord='look' menu='look at @' command='look #' menu_cat='1look'/>"
        "<c coord='put' menu='put @ in %' command='put # in %' menu_cat='2hands_bag'/>"
        "<c coord='bare' menu='bare @' command='bare #'/></cmdlist>");
    services.debug->clear();
  }

  // Requests the menu of object 42 and answers with a matching reply of items.
  void requestAndReply(const std::string& attributes, const std::string& items) {
    // The request must come first, since it moves the sequence on and the reply's id is built from
    // the new value. The request line is then dropped, so a test finds only the commands its
    // choice sent.
    menu().request("42", "red gem", {300, 200}, element("<a exist='42' noun='gem'>red gem</a>").get());
    sent();
    serverSends(std::string("<menu id='") + menu().sequence() + "' " + attributes + ">" + items + "</menu>");
  }

  std::string shownMenu() {
    // The recorder keeps earlier menus, so if nothing new is shown this returns the previous one.
    // An empty menu gives "", which differs from "(none)".
    menu().showPending();
    return links->menus.empty() ? "(none)" : links->menus.back();
  }
};

TEST_F(ServerMenuTest, RequestsCountFromOneToNineAndWrapToZero) {
  std::string numbers;
  for (int i = 0; i < 11; ++i) {
    menu().request("7", "box", {1, 2}, nullptr);
    const auto line = sent();
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(line[0].rfind("<c>_menu #7 ", 0), 0u) << line[0];
    // "<c>_menu #7 " is 12 characters and the line ends in a newline, so size minus 13 leaves just
    // the number. Eleven requests give 1 to 9, then 0, then 1 again.
    numbers += line[0].substr(12, line[0].size() - 13);
  }
  EXPECT_EQ(numbers, "12345678901");
  EXPECT_EQ(links->take(), Lines(11, "hover cleared"));
  EXPECT_EQ(menu().clickedLink(), nullptr);
  EXPECT_EQ(menu().point(), (skin::Point{1, 2}));
}

TEST_F(ServerMenuTest, OnlyAReplyToTheLastRequestWaitsForThePrompt) {
  clientFlags().debugOutput = true;
  menu().request("42", "gem", {5, 6}, nullptr);
  // Picks a digit that surely differs from the current one; after '9' it takes '0' to remain a
  // digit.
  const char other = menu().sequence() == '9' ? '0' : static_cast<char>(menu().sequence() + 1);
  for (const std::string& reply :
       {std::string("<menu id=''/>"), std::string("<menu/>"), std::string("<menu id='") + other + "x'/>"}) {
    services.debug->clear();
    serverSends(reply);
    EXPECT_FALSE(menu().pending()) << reply;
    EXPECT_EQ(services.debug->text(), "menu id didn't match request " + reply + "\n");
  }
  // The digit at the start of the id decides the match, so the letters behind it can tell two
  // valid replies apart. The second reply replaces the first, which is never shown.
  serverSends(std::string("<menu id='") + menu().sequence() + "a' cat_list='unknown'><mi cmd='one'/></menu>");
  serverSends(std::string("<menu id='") + menu().sequence() + "b' cat_list='unknown'><mi cmd='two'/></menu>");
  ASSERT_TRUE(menu().pending());
  EXPECT_EQ(menu().pendingReply()->getAttribute("id").substr(1), "b");
  links->take();
  menu().showPending();
  EXPECT_EQ(links->menus, Lines{"1:two"});
  EXPECT_EQ(links->take(), (Lines{"menu at 5,6", "hover cleared"}));  // dismissed
  EXPECT_FALSE(menu().pending());
  menu().showPending();  // shown once
  EXPECT_EQ(links->menus.size(), 1u);
}

TEST_F(ServerMenuTest, ItemsAreGroupedByCategoryInTheOrderOfTheCategoryList) {
  // Ids follow the displayed order, not the reply's: "put" comes third in the reply but gets 1,
  // because "2hands" leads the list. An item's own menu_cat overrides that of its entry, and
  // "-small" opens a submenu within "bag". The category "none" has no items and adds no separator,
  // and the item in "zzz" is left out because the list does not name that category.
  requestAndReply("cat_list='2hands 1look unknown none'",
                  "<mi coord='look' noun='gem'/>"
                  "<mi cmd='wave' text='Wave' menu_cat='1look'/>"
                  "<mi coord='put' noun='gem'/>"
                  "<mi coord='look' menu_cat='2hands_bag-small'/>"
                  "<mi coord='bare' noun='x'/>"
                  "<fe cmd='options' text='More...'/>"
                  "<mi coord='missing' menu_cat='zzz'/>"
                  "<mi cmd='smile' menu_cat='2hands'/>");
  EXPECT_EQ(shownMenu(),
            "bag>(1:put gem in |small>(2:look at [no noun in mi tag]))|3:smile|-|4:look at gem|5:Wave|-|"
            "6:bare x|7:More...");
}

TEST_F(ServerMenuTest, LabelsForEveryKindOfItem) {
  // An empty text counts as missing, so "bow" falls back to its cmd, and an empty noun is treated
  // like an absent one. An item whose coord has no entry shows its own markup.
  requestAndReply("cat_list='unknown'",
                  "<mi cmd='wave'/><mi cmd='bow' text=''/><mi coord='missing' noun='n'/><fe text='Odd'/>"
                  "<mi coord='bare'/><mi coord='bare' noun=''/><mi cmd='caf\xe9'/>");
  EXPECT_EQ(shownMenu(),
            "1:wave|2:bow|3:<mi coord='missing' noun='n'/>|4:Odd|5:bare [no noun in mi tag]|"
            "6:bare [no noun in mi tag]|7:caf\xc3\xa9");  // shown in UTF-8
  // An empty list of categories shows an empty menu.
  requestAndReply("cat_list=''", "<mi cmd='wave'/>");
  EXPECT_EQ(shownMenu(), "");
}

TEST_F(ServerMenuTest, ChosenItemsRunTheirCommands) {
  const std::string items =
      "<mi cmd='wave hand' text='Wave'/><mi cmd='bow'/>"
      "<mi coord='put' noun='sack' exist='99' path='/3'/><mi coord='put' noun='bag'/>"
      "<mi coord='gone' noun='x'/>";
  // Choice 4 shows how an item feeds the command "put # in %": its path is appended to the clicked
  // id, giving 42/3, and its exist value 99 fills "%". Choice 5 has no exist value, so its noun
  // "bag" is used. The echo takes the noun in both cases. Items with a cmd send it without any
  // echo.
  struct Case {
    int choice;
    Lines sent;
    Lines events;
    Lines boxes;
  };
  // Ids: the category "unknown" first (wave, bow, gone), then "2hands" (both puts).
  const Case cases[] = {
      {1, {"<c>wave hand\n"}, {"hover cleared"}, {}},
      {2, {"<c>bow\n"}, {"hover cleared"}, {}},
      {3, {}, {"hover cleared"}, {"menu selection not found"}},
      {4,
       {"<c>put #42/3 in 99\n"},
       {"hover cleared", "[smain] >", "prompt shown", "echo put <a exist='42' noun='gem'>red gem</a> in sack"},
       {}},
      {5, {"<c>put #42 in bag\n"}, {"hover cleared", "echo put <a exist='42' noun='gem'>red gem</a> in bag"}, {}},
  };
  // The cases share one fixture and their order counts: choice 4 brings up the prompt, which is
  // why choice 5 echoes without one.
  for (const Case& c : cases) {
    requestAndReply("cat_list='unknown 2hands'", items);
    // Drops the "hover cleared" of the request, so the one expected below comes from showing the
    // menu.
    links->take();
    links->menuAnswers = {c.choice};
    menu().showPending();
    Lines events = links->take();
    ASSERT_FALSE(events.empty());
    events.erase(events.begin());  // the menu itself
    EXPECT_EQ(sent(), c.sent) << c.choice;
    EXPECT_EQ(events, c.events) << c.choice;
    EXPECT_EQ(boxTexts(), c.boxes) << c.choice;
  }
}

TEST_F(ServerMenuTest, ChoicesOutsideTheMenuAreOnlyDebugLines) {
  clientFlags().debugOutput = true;
  requestAndReply("cat_list='unknown'", "<mi cmd='bow'/><fe cmd='other' text='Other'/>");
  // The second item is an "fe" whose cmd is not "options", so it runs nothing and, with debug
  // output on, its markup appears in a box.
  links->menuAnswers = {2};
  menu().showPending();
  EXPECT_EQ(boxTexts(), Lines{"<fe cmd='other' text='Other'/>"});
  // Calls the handler directly with a number that no item has.
  menu().onMenuCommand(9);
  EXPECT_TRUE(debugSaid("Menu selection not found 9\n"));
  EXPECT_TRUE(sent().empty());
}

TEST_F(ServerMenuTest, AReplyArrivingWhileTheMenuIsUpNeitherReplacesTheShownItemsNorNests) {
  requestAndReply("cat_list='unknown'", "<mi cmd='first'/><mi cmd='second'/>");
  links->whileMenuUp = [this] {
    // The pump runs during the menu: a new reply and a prompt come in.
    serverSends(std::string("<menu id='") + menu().sequence() + "' cat_list='unknown'><mi cmd='other'/></menu>");
    menu().showPending();
  };
  // The pick is made after the newer reply has come in, yet 2 must still mean "second", the item
  // the player saw.
  links->menuAnswers = {2};
  menu().showPending();
  // Without this, showing the waiting reply below would run the callback again and send yet
  // another reply.
  links->whileMenuUp = nullptr;
  EXPECT_EQ(links->menus, Lines{"1:first|2:second"});
  EXPECT_EQ(sent(), Lines{"<c>second\n"});
  // The newer reply waits for the next prompt.
  EXPECT_TRUE(menu().pending());
  EXPECT_EQ(shownMenu(), "1:other");
}

class Window : public MoreOptionsWindow {
 public:
  // Only a reference to the log is kept, so the log must outlive each window.
  Window(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Like the real window, it tells the menu when it goes, whoever deletes it.
  ~Window() override {
    // Makes the menu let go of its pointer without deleting, as this destructor is already
    // running. existing() may give null, and then there is no menu to tell.
    if (ServerMenu* menu = ServerMenu::existing()) menu->forgetMoreOptions(this);
    log_.push_back(name_ + " gone");
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST_F(ServerMenuTest, TheMoreCommandsWindowIsOwnedUntilItGoesByItself) {
  std::vector<std::string> log;
  int made = 0;
  links->makeMoreOptions = [&](const std::string&, const std::string&) {
    return std::make_unique<Window>(log, "window " + std::to_string(++made));
  };
  auto chooseMore = [&] {
    requestAndReply("cat_list='unknown'", "<fe cmd='options' text='More'/>");
    links->menuAnswers = {1};
    menu().showPending();
  };
  chooseMore();
  EXPECT_NE(menu().moreOptions(), nullptr);
  EXPECT_NE(std::find(links->events.begin(), links->events.end(), "more options 42 red gem"), links->events.end());
  chooseMore();  // the first window makes way for the second
  EXPECT_EQ(log, Lines{"window 1 gone"});

  // The window closes itself: the menu no longer holds it and never deletes it again.
  delete menu().moreOptions();
  EXPECT_EQ(menu().moreOptions(), nullptr);
  EXPECT_EQ(log, (Lines{"window 1 gone", "window 2 gone"}));
  chooseMore();
  // The third window is still owned here, so reset() deletes it, and drops the clicked link and
  // the held reply too.
  menu().reset();
  EXPECT_EQ(log, (Lines{"window 1 gone", "window 2 gone", "window 3 gone"}));
  EXPECT_EQ(menu().moreOptions(), nullptr);
  EXPECT_EQ(menu().clickedLink(), nullptr);
  EXPECT_EQ(menu().pendingReply(), nullptr);
}

}  // namespace
}  // namespace kestrane::test
