// The "More Commands" window in the real program, as a player opens it from an object's menu: a
// tab per command category drawn by the tab strip that carries the skin's "Tab" form, and the
// first category's commands as links below.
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
  // Just below the tabs, the first category's command as a link.
  const ScreenBox page{tabs->rect.x, tabs->rect.y + tabs->rect.height, tabs->rect.width, 40};
  EXPECT_TRUE(colorSoon(page, kSkinLinkText, 24)) << shown->text();

  const ReportedWindow* line = shown->window("MainInput");
  ASSERT_NE(line, nullptr) << shown->text();
  click(line->rect.x + 20, centreY(line->rect));
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
