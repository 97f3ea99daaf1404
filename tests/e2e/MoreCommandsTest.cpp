// The "More Commands" window in the real program: "More..." of a held item's menu opens it with
// the commands of the game's command list for the item, and a command clicked in it reaches the
// game for that item.

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class MoreCommands : public EndToEnd {};

TEST_F(MoreCommands, MoreOfAnItemsMenuListsTheGamesCommandsForItAndAClickSendsOne) {
  const int port = startServer("morecommands.scn");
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
