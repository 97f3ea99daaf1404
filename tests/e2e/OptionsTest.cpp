// The options panel and the advanced options in the real program under the window manager: the
// Options button drops the panel, Escape closes it, its sound toggle switches, "More options"
// opens the advanced options, which show the server's row and send its change on Okay, and the
// panel's macros button opens the macros dialog.
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Options : public EndToEnd {};

TEST_F(Options, TheButtonOpensThePanelWhoseTogglesAndButtonsWork) {
  const int port = startServer("options.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Options Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  // The splash would lie over the pictures.
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  auto panel = clickUntilShown("", "Options Button", "Options", "soundToggle");
  ASSERT_TRUE(panel.has_value()) << clientErrors();
  const ReportedWindow* sound = panel->object("soundToggle", panel->window("Options"));
  ASSERT_NE(sound, nullptr) << panel->text();
  ASSERT_TRUE(sound->checked.value_or(false)) << panel->text();
  screenshot("options-panel");

  clickObject(*panel, "Options", "soundToggle");
  const auto switched = reportWhen(
      [&](const ReportedWindows& r) {
        const ReportedWindow* toggle = r.object("soundToggle", r.window("Options"));
        return toggle != nullptr && toggle->checked == false;
      },
      kSettle);
  ASSERT_TRUE(switched.has_value());
  const ReportedWindow* toggle = switched->object("soundToggle", switched->window("Options"));
  ASSERT_NE(toggle, nullptr) << switched->text();
  EXPECT_EQ(toggle->checked, false) << switched->text();
  // The toggle leaves the panel open.
  const ReportedWindow* stillOpen = switched->window("Options");
  EXPECT_TRUE(stillOpen != nullptr && stillOpen->shown);

  auto advanced = clickUntilShown("Options", "MiscellaneousButton", "MiscOptionsDialog", "Okay");
  ASSERT_TRUE(advanced.has_value()) << clientErrors();
  EXPECT_TRUE(gone("Options"));
  // The server's row comes after the ten of the settings: scrolled to the end, it is the last.
  const auto listed = reportWhen(
      [&](const ReportedWindows& r) {
        const ReportedWindow* label = r.object("MiscSlot1Lbl", r.window("MiscOptionsDialog"));
        return label != nullptr && !label->text.empty();
      },
      kSettle);
  ASSERT_TRUE(listed.has_value());
  screenshot("advanced-options");
  const ReportedWindow* bar = listed->object("MiscVScrollBar", listed->window("MiscOptionsDialog"));
  ASSERT_NE(bar, nullptr) << listed->text();
  // The scroll bar's lower arrow, a line at a time (clicks apart, so that none is a double click).
  std::optional<ReportedWindows> scrolled;
  for (int step = 0; step < 8; ++step) {
    click(centreX(bar->rect), bar->rect.y + bar->rect.height - 6);
    std::this_thread::sleep_for(700ms);
    scrolled = report();
    ASSERT_TRUE(scrolled.has_value());
    const ReportedWindow* label = scrolled->object("MiscSlot8Lbl", scrolled->window("MiscOptionsDialog"));
    if (label != nullptr && label->text == "pvp") break;
  }
  const ReportedWindow* last = scrolled->object("MiscSlot8Lbl", scrolled->window("MiscOptionsDialog"));
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->text, "pvp") << scrolled->text();
  clickObject(*scrolled, "MiscOptionsDialog", "MiscCheck8");
  screenshot("advanced-options-server-row");
  clickObject(*scrolled, "MiscOptionsDialog", "Okay");
  ASSERT_TRUE(gone("MiscOptionsDialog")) << clientErrors();

  // Escape closes the panel: the keyboard is the panel's though it has no field.
  auto again = clickUntilShown("", "Options Button", "Options", "soundToggle");
  ASSERT_TRUE(again.has_value()) << clientErrors();
  press("Escape");
  ASSERT_TRUE(gone("Options")) << clientErrors();
  again = clickUntilShown("", "Options Button", "Options", "soundToggle");
  ASSERT_TRUE(again.has_value()) << clientErrors();
  auto macros = clickUntilShown("Options", "MacrosButton", "Macros", "MacroCancel");
  ASSERT_TRUE(macros.has_value()) << clientErrors();
  EXPECT_TRUE(gone("Options"));
  // The dialog has the keyboard: the main window, active again as the panel went, does not take it back.
  const auto keyed = reportWhen([](const ReportedWindows& r) {
    const ReportedWindow* w = r.window("Macros");
    return w != nullptr && w->active;
  });
  ASSERT_TRUE(keyed.has_value());
  EXPECT_TRUE(keyed->window("Macros") != nullptr && keyed->window("Macros")->active) << keyed->text();
  clickObject(*macros, "Macros", "MacroCancel");
  ASSERT_TRUE(gone("Macros")) << clientErrors();

  // Closing the main window sends "quit"; the server saw "_settings" and "_flag pvp 0" before.
  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(Options, ThePanelKeepsTypedKeysAndTheButtonOpensItAgainAfterEscape) {
  const int port = startServer("options-keys.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Options Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(steadyReport("MainInput").has_value()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  auto panel = clickUntilShown("", "Options Button", "Options", "soundToggle");
  ASSERT_TRUE(panel.has_value()) << clientErrors();
  // A letter and Return: the panel keeps them, stays open, and nothing goes to the game.
  type("x\n");
  std::this_thread::sleep_for(1000ms);
  const auto after = report();
  ASSERT_TRUE(after.has_value());
  const ReportedWindow* open = after->window("Options");
  EXPECT_TRUE(open != nullptr && open->shown) << after->text();
  EXPECT_TRUE(after->focus() == nullptr || after->focus()->name != "MainInput") << after->text();

  // Escape closes it; with the pointer still on the button, one click opens it again.
  press("Escape");
  ASSERT_TRUE(gone("Options")) << clientErrors();
  const ReportedWindow* button = panel->object("Options Button");
  ASSERT_NE(button, nullptr) << panel->text();
  click(centreX(button->rect), centreY(button->rect));
  EXPECT_TRUE(whenShown("Options", "soundToggle").has_value()) << "a click on the button opened nothing";
  press("Escape");
  ASSERT_TRUE(gone("Options")) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
