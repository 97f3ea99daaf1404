// The command line's options and the client's own commands in the real program, as a player meets
// them: "Settings..." of the line's menu opens the "Command Input" dialog, and Ctrl-F5 restarts the
// client, which logs in again with the key bound before the restart; a middle click pastes the
// desktop's selection into the line, whose menu selects all, cuts and pastes.
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class CommandLineOptions : public EndToEnd {
 protected:
  // Chooses the history threshold from the command input dialog's drop-down menu ("0" to "9", in
  // order); false when the dialog does not show it.
  bool chooseThreshold(int threshold) {
    const std::string wanted = std::to_string(threshold);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto r = report();
      if (!r) return false;
      clickObject(*r, "CommandInputDialog", "DropDownArrow");
      if (!menuOpen()) continue;
      for (int i = 0; i <= threshold; ++i) press("Down");
      press("Return");
      if (shownThreshold(wanted)) return true;
    }
    return false;
  }
  // Clicks the dialog's button until it shows that threshold.
  bool clickUntilShownText(const std::string& button, const std::string& threshold) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto r = report();
      if (!r) return false;
      clickObject(*r, "CommandInputDialog", button);
      if (shownThreshold(threshold)) return true;
    }
    return false;
  }
  // The colour at the middle of a skin object of the dialog; none when it does not show.
  std::optional<unsigned long> colourOf(const ReportedWindows& r, const std::string& object) {
    const ReportedWindow* o = r.object(object, r.window("CommandInputDialog"));
    if (o == nullptr || !o->shown) return std::nullopt;
    return x.pixel(centreX(o->rect), centreY(o->rect));
  }
  // Whether a bar's swatch shows its "transparent" marker and its five preview blocks are hidden.
  static bool barTransparent(const ReportedWindows& r, const std::string& bar) {
    const ReportedWindow* dialog = r.window("CommandInputDialog");
    const ReportedWindow* swatch = r.object(bar + "Color", dialog);
    if (swatch == nullptr) return false;
    bool marked = false;
    for (const ReportedWindow& o : r.entries())
      if (o.object && o.name == "transparent" && o.shown && swatch->rect.contains(o.rect)) marked = true;
    bool blocksHidden = true;
    for (int i = 1; i <= 5; ++i) {
      const ReportedWindow* block = r.object(bar + "Bar" + std::to_string(i), dialog);
      if (block != nullptr && block->shown) blocksHidden = false;
    }
    return marked && blocksHidden;
  }
  // Picks the palette cell for the swatch (a press on the swatch chooses what the cells colour)
  // until the condition holds; false when it does not.
  bool pick(const std::string& swatch, const std::string& cell,
            const std::function<bool(const ReportedWindows&)>& picked) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto r = report();
      if (!r) return false;
      clickObject(*r, "CommandInputDialog", swatch);
      clickObject(*r, "CommandInputDialog", cell);
      if (const auto after = reportWhen(picked, 3000ms); after && picked(*after)) return true;
    }
    return false;
  }
  // Whether the dialog shows every option at its default: threshold 0, both bars drawn, the text
  // colour the skin's (as read on a fresh profile).
  bool showsDefaults(unsigned long skinText) {
    const auto defaults = [&](const ReportedWindows& r) {
      const ReportedWindow* selection = r.object("Selection", r.window("CommandInputDialog"));
      return selection != nullptr && selection->text == "0" && !barTransparent(r, "rt") && !barTransparent(r, "ct") &&
             colourOf(r, "foregroundColor") == skinText;
    };
    const auto r = reportWhen(defaults, 3000ms);
    return r && defaults(*r);
  }
  // Whether the dialog shows that threshold (waiting for it a while).
  bool shownThreshold(const std::string& threshold) {
    const auto shows = [&](const ReportedWindows& r) {
      const ReportedWindow* selection = r.object("Selection", r.window("CommandInputDialog"));
      return selection != nullptr && selection->text == threshold;
    };
    const auto r = reportWhen(shows, 3000ms);
    return r && shows(*r);
  }
};

TEST_F(CommandLineOptions, SettingsOpensTheDialogAndCtrlF5RestartsWithTheSettingsKept) {
  const int port = startServer("restart.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Options Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* line = windows->window("MainInput");
  ASSERT_NE(line, nullptr) << windows->text();

  // "Settings..." is the last item of the line's own menu.
  player.click(centreX(line->rect), centreY(line->rect), 3);
  std::this_thread::sleep_for(500ms);
  press("Up");
  press("Return");
  const auto dialog = x.waitForWindow("Command Input", kPatience);
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  std::this_thread::sleep_for(500ms);
  screenshot("command-input-dialog");
  // "CICancel" sits at the dialog's bottom right.
  const ScreenBox box = x.box(*dialog);
  click(box.x + 420, box.y + 445);
  ASSERT_TRUE(nativeGone("Command Input")) << clientErrors();

  // A key bound in the macros dialog works now and after the restart.
  click(centreX(line->rect), centreY(line->rect));
  press("ctrl+alt+m");
  ASSERT_TRUE(whenShown("Macros", "MacroAdd").has_value()) << clientErrors();
  const auto editor = clickUntilShown("Macros", "MacroAdd", "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  clickObject(*editor, "AddMacro", "InnerKeyEditBox");
  press("ctrl+F9");
  clickObject(*editor, "AddMacro", "InnerEditBox");
  type("wave\\r");
  clickObject(*editor, "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(gone("AddMacro")) << clientErrors();
  const auto macros = report();
  ASSERT_TRUE(macros.has_value());
  clickObject(*macros, "Macros", "MacroOkay");
  ASSERT_TRUE(gone("Macros")) << clientErrors();
  press("ctrl+F9");

  press("ctrl+F5");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  ASSERT_EQ(startServer("restarted.scn", {}, port), port) << serverErrors();
  const auto again = x.waitForWindow("Restarted", kPatience);
  ASSERT_TRUE(again.has_value()) << serverErrors() << clientErrors();
  const auto restarted = steadyReport("MainInput");
  ASSERT_TRUE(restarted.has_value()) << clientErrors();
  const ReportedWindow* newLine = restarted->window("MainInput");
  ASSERT_NE(newLine, nullptr) << restarted->text();
  click(centreX(newLine->rect), centreY(newLine->rect));
  press("ctrl+F9");
  x.requestClose(*again);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

// The command input dialog's Okay keeps what the player chose; Reset puts the default back in the
// dialog, and Cancel leaves the kept choice as it was.
TEST_F(CommandLineOptions, OkayKeepsTheChosenHistoryThresholdWhileResetAndCancelDoNot) {
  const int port = startServer("dialogbuttons.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Buttons Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  const DialogRoute options{DialogWay::LineMenu, nullptr, "CommandInputDialog", "CIOkay", "Command Input"};

  ASSERT_TRUE(openDialog(options, "Buttons Ready")) << clientErrors();
  ASSERT_TRUE(shownThreshold("0")) << "a new player's threshold is 0";
  ASSERT_TRUE(chooseThreshold(3)) << clientErrors();
  ASSERT_TRUE(clickUntilShownText("CIReset", "0")) << "Reset leaves the threshold chosen";
  ASSERT_TRUE(chooseThreshold(4)) << clientErrors();
  ASSERT_TRUE(clickUntilGone("CommandInputDialog", "CIOkay")) << clientErrors();

  ASSERT_TRUE(openDialog(options, "Buttons Ready")) << clientErrors();
  EXPECT_TRUE(shownThreshold("4")) << "Okay did not keep the threshold";
  ASSERT_TRUE(chooseThreshold(7)) << clientErrors();
  ASSERT_TRUE(clickUntilGone("CommandInputDialog", "CICancel")) << clientErrors();
  ASSERT_TRUE(openDialog(options, "Buttons Ready")) << clientErrors();
  EXPECT_TRUE(shownThreshold("4")) << "Cancel kept the threshold chosen";
  ASSERT_TRUE(clickUntilGone("CommandInputDialog", "close")) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

// Reset puts back every option the player changed and kept: the threshold, the text colour and
// both bar colours show their defaults at once, and Okay keeps them.
TEST_F(CommandLineOptions, ResetPutsBackTheDefaultsOfOptionsChangedBefore) {
  const int port = startServer("dialogbuttons.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Buttons Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  const DialogRoute options{DialogWay::LineMenu, nullptr, "CommandInputDialog", "CIOkay", "Command Input"};

  ASSERT_TRUE(openDialog(options, "Buttons Ready")) << clientErrors();
  auto fresh = report();
  ASSERT_TRUE(fresh.has_value());
  const std::optional<unsigned long> skinText = colourOf(*fresh, "foregroundColor");
  const std::optional<unsigned long> cellColour = colourOf(*fresh, "pal-20");
  ASSERT_TRUE(skinText && cellColour) << fresh->text();
  ASSERT_NE(*skinText, *cellColour) << "pick a cell of another colour than the skin's text";
  ASSERT_TRUE(showsDefaults(*skinText)) << "a new player's options are not the defaults\n" << windowsNow();

  // Changed and kept.
  ASSERT_TRUE(chooseThreshold(5)) << clientErrors();
  ASSERT_TRUE(pick("foregroundColor", "pal-20", [&](const ReportedWindows& r) {
    return colourOf(r, "foregroundColor") == cellColour;
  })) << "the text colour did not change";
  for (const char* bar : {"rt", "ct"}) {
    ASSERT_TRUE(pick(std::string(bar) + "Color", "pal-transparent",
                     [&](const ReportedWindows& r) { return barTransparent(r, bar); }))
        << bar << " bar did not turn transparent";
  }
  screenshot("command-input-changed");
  ASSERT_TRUE(clickUntilGone("CommandInputDialog", "CIOkay")) << clientErrors();
  ASSERT_TRUE(openDialog(options, "Buttons Ready")) << clientErrors();
  const auto kept = report();
  ASSERT_TRUE(kept.has_value());
  ASSERT_TRUE(shownThreshold("5")) << "Okay did not keep the threshold";
  EXPECT_EQ(colourOf(*kept, "foregroundColor"), cellColour) << "Okay did not keep the text colour";
  EXPECT_TRUE(barTransparent(*kept, "rt") && barTransparent(*kept, "ct")) << kept->text();

  // Reset shows the defaults at once; Okay keeps them.
  const auto shown = report();
  ASSERT_TRUE(shown.has_value());
  clickObject(*shown, "CommandInputDialog", "CIReset");
  EXPECT_TRUE(showsDefaults(*skinText)) << "Reset left options changed\n" << windowsNow();
  screenshot("command-input-reset");
  ASSERT_TRUE(clickUntilGone("CommandInputDialog", "CIOkay")) << clientErrors();
  ASSERT_TRUE(openDialog(options, "Buttons Ready")) << clientErrors();
  EXPECT_TRUE(showsDefaults(*skinText)) << "Okay after Reset did not keep the defaults\n" << windowsNow();
  ASSERT_TRUE(clickUntilGone("CommandInputDialog", "CICancel")) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(CommandLineOptions, TheMiddleButtonPastesTheSelectionAndTheMenuCutsAndPastes) {
  const int port = startServer("cmdline-clipboard.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Clipboard Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* line = windows->window("MainInput");
  ASSERT_NE(line, nullptr) << windows->text();
  const int y = centreY(line->rect);
  const int end = line->rect.right() - 20;

  // A word selected with the mouse, then a middle click past the end: the word comes again there.
  click(line->rect.x + 20, y);
  type("wave");
  player.drag(line->rect.x + 1, y, line->rect.x + 200, y);
  EXPECT_EQ(x.selectionText("PRIMARY").value_or("(none)"), "wave");
  player.click(end, y, 2);
  type("\n");

  // The menu's first usable entries: Select All on a line without selection and an empty
  // clipboard, then Cut, then Paste.
  type("look");
  for (const char* entry : {"Select All", "Cut", "Paste"}) {
    player.click(end, y, 3);
    std::this_thread::sleep_for(500ms);
    press("Down");
    screenshot(std::string("line-menu-") + entry);
    press("Return");
    std::this_thread::sleep_for(300ms);
    if (std::string(entry) == "Cut") {
      EXPECT_EQ(x.selectionText("CLIPBOARD").value_or("(none)"), "look");
    }
  }
  type("\n");
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
