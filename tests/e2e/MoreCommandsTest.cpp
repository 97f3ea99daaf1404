// The "More Commands" window in the real program, as a player opens it from an object's menu: a
// tab per command category drawn by the tab strip that carries the skin's "Tab" form, and the
// first category's commands as links below; "More..." of a held item's menu opens it with the game's
// commands for the item, and a command clicked in it reaches the game for that item.
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class MoreCommands : public EndToEnd {};

// The tab strip's chosen tab in the default skin.
constexpr unsigned long kChosenTab = 0x2a4f50;

TEST_F(MoreCommands, TheWindowFromAnObjectsMenuShowsItsCategoriesAsTabsOverItsLinks) {
  const int port = startServer("morecommands.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Commands Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto ready = reportWhen([](const ReportedWindows& now) {
    const ReportedWindow* dagger = now.object("RightHandText");
    return splashGone(now) && dagger != nullptr && dagger->shown && dagger->text == "dagger";
  });
  ASSERT_TRUE(ready.has_value()) << clientErrors();
  // The dagger's place once the main window has stopped growing to the desktop.
  const auto r = steadyReport("MainInput");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* dagger = r->object("RightHandText");
  ASSERT_NE(dagger, nullptr) << r->text();
  click(centreX(dagger->rect), centreY(dagger->rect));
  // The server's menu comes at its next prompt; its only item, "More...", is chosen by keys, again
  // while the window has not come (a key too early reaches the command line).
  auto shownTabs = [](const ReportedWindows& now) {
    const ReportedWindow* tabs = now.window("Tab");
    return tabs != nullptr && tabs->shown;
  };
  std::optional<ReportedWindows> shown;
  for (int attempt = 0; attempt < 6 && !(shown && shownTabs(*shown)); ++attempt) {
    std::this_thread::sleep_for(1000ms);
    press("Down");
    press("Return");
    shown = reportWhen(shownTabs, 3000ms);
  }
  screenshot("more-commands");
  ASSERT_TRUE(shown.has_value()) << clientErrors();
  const ReportedWindow* tabs = shown->window("Tab");
  ASSERT_NE(tabs, nullptr) << shown->text();
  // The strip draws its tabs over the skin's form, the first one chosen.
  EXPECT_TRUE(colorSoon(tabs->rect, kChosenTab, 6)) << shown->text();
  // A tab a category of the game's commands ("0100,001" and "0200,001" by their first four figures,
  // "12" as it is), in the order of their codes.
  EXPECT_EQ(tabs->text, "Cat 0100\nCat 0200\nCat 12") << shown->text();
  // Just below the tabs, the first category's command as a link: its menu text without the
  // object's place.
  const ScreenBox page{tabs->rect.x, tabs->rect.y + tabs->rect.height, tabs->rect.width, 40};
  EXPECT_TRUE(colorSoon(page, kSkinLinkText, 24)) << shown->text();
  const ReportedWindow* container = shown->windowById(tabs->parent);
  ASSERT_NE(container, nullptr) << shown->text();
  const ReportedWindow* links = nullptr;
  for (const ReportedWindow& w : shown->entries())
    if (!w.object && w.type.find("TextAreaPanel") != std::string::npos && shown->within(w, *container)) links = &w;
  ASSERT_NE(links, nullptr) << shown->text();
  EXPECT_EQ(links->text, "look at ") << shown->text();

  const ReportedWindow* line = shown->window("MainInput");
  ASSERT_NE(line, nullptr) << shown->text();
  click(line->rect.x + 20, centreY(line->rect));
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(MoreCommands, MoreOfAnItemsMenuListsTheGamesCommandsForItAndAClickSendsOne) {
  const int port = startServer("morecommands-send.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("More Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  const auto held = reportWhen(
      [](const ReportedWindows& r) {
        const ReportedWindow* right = r.object("RightHandText");
        return splashGone(r) && right != nullptr && right->text == "crate";
      },
      kPatience);
  ASSERT_TRUE(held.has_value()) << clientErrors();
  ASSERT_TRUE(held->object("RightHandText") != nullptr) << held->text();

  // The item's menu comes from the game; "More..." is its last entry. The item is looked up again
  // for each try: the main window may still be settling on its size.
  const auto isOpen = [](const ReportedWindows& r) {
    const ReportedWindow* w = r.window("FloatWin", "More Commands");
    return w != nullptr && w->shown;
  };
  std::optional<ReportedWindows> more;
  for (int attempt = 0; attempt < 3 && !(more && isOpen(*more)); ++attempt) {
    const auto now = steadyReport("MainInput");
    const ReportedWindow* crate = now ? now->object("RightHandText") : nullptr;
    if (crate == nullptr) continue;
    click(centreX(crate->rect), centreY(crate->rect));
    // The menu comes once the game has answered.
    if (!menuOpen(kSettle)) continue;
    press("Up");
    press("Return");
    more = reportWhen(isOpen, 5000ms);
  }
  ASSERT_TRUE(more && isOpen(*more)) << clientErrors();
  screenshot("more-commands");
  const ReportedWindow* window = more->window("FloatWin", "More Commands");
  const ReportedWindow* list = nullptr;
  for (const ReportedWindow& w : more->entries())
    if (!w.object && w.shown && w.type.find("TextAreaPanel") != std::string::npos && more->within(w, *window))
      list = &w;
  ASSERT_NE(list, nullptr) << more->text();

  // The first category's commands are the list's first lines: a click on one sends it.
  std::optional<unsigned long> done;
  for (int y = list->rect.y + 4; y < list->rect.y + 60 && !done; y += 6) {
    click(list->rect.x + 20, y);
    done = x.waitForWindow("More Done", 1000ms);
  }
  ASSERT_TRUE(done.has_value()) << "no command of the window reached the game\n" << serverErrors() << clientErrors();

  x.requestClose(*done);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
