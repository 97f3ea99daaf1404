// The keyboard in the skinned dialogs under the window manager, as a desktop user expects it:
// Escape does what a dialog's Cancel button does and Enter what its default button does, whatever
// control has the keyboard; once a dialog has closed, the next keys go to the command line.
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

struct Dialog {
  const char* keys;
  const char* window;
  const char* object;
  const char* title;
};

class DialogKeys : public EndToEnd {
 protected:
  void start(const std::string& scenario = "dialogkeys.scn") {
    const int port = startServer(scenario);
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    main = x.waitForWindow("Dialog Keys Ready", kPatience);
    ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
    ASSERT_TRUE(clickCommandLine()) << clientErrors();
    const auto settled = reportWhen(splashGone, kPatience);
    ASSERT_TRUE(settled.has_value()) << clientErrors();
  }
  // Waits until the window manager has made the window of that title active and the program has
  // put the keyboard into it: a player sees where the caret or the selection is before typing on.
  bool keyboardIn(const std::string& title, const std::string& window) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const auto shown = x.findWindow(title);
      if (shown && x.activeWindow() == shown) break;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
    return reportWhen(
               [&](const ReportedWindows& now) {
                 const ReportedWindow* focus = now.focus();
                 const ReportedWindow* top = focus != nullptr ? now.topLevelOf(*focus) : nullptr;
                 return top != nullptr && top->name == window && top->shown;
               },
               kPatience)
        .has_value();
  }
  // Opens the dialog with its keys from the command line; false when it does not show with the
  // keyboard in it.
  bool open(const Dialog& d) {
    if (!clickCommandLine() || !keyboardIn("Dialog Keys Ready", "frame")) return false;
    press(d.keys);
    if (!whenShown(d.window, d.object).has_value()) return false;
    return keyboardIn(d.title, d.window);
  }
  // Quits through the command line.
  void quit() {
    ASSERT_TRUE(clickCommandLine() && keyboardIn("Dialog Keys Ready", "frame")) << clientErrors();
    type("look");
    press("Return");
    x.requestClose(*main);
    EXPECT_EQ(serverStatus(), 0) << serverErrors();
    EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  }

  std::optional<unsigned long> main;
};

const Dialog kDialogs[] = {
    {"ctrl+alt+m", "Macros", "MacroAdd", "Macros"},
    {"alt+v", "VarDialog", "VarOkay", "Variables"},
    {"ctrl+alt+h", "Highlights", "PresetOkay", "Text Highlights"},
    {"ctrl+alt+e", "ExportDialog", "Okay", "Export Settings"},
    {"ctrl+alt+i", "ImportDialog", "Okay", "Import Settings"},
};

TEST_F(DialogKeys, EscapeClosesEachDialogAsItsCancelButtonDoes) {
  ASSERT_NO_FATAL_FAILURE(start());
  for (const Dialog& d : kDialogs) {
    ASSERT_TRUE(open(d)) << d.window << clientErrors();
    press("Escape");
    ASSERT_TRUE(gone(d.window)) << d.window << " stays open after Escape";
  }
  ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(DialogKeys, EnterDoesWhatTheDefaultButtonDoesFromTheListAndFromAField) {
  ASSERT_NO_FATAL_FAILURE(start());
  for (const Dialog& d : {kDialogs[0], kDialogs[1], kDialogs[2]}) {
    ASSERT_TRUE(open(d)) << d.window << clientErrors();
    press("Return");
    ASSERT_TRUE(gone(d.window)) << d.window << " stays open after Enter";
  }
  // Enter in the export's file field exports, as its Okay does.
  const std::string file = folder() + "/entered.xml";
  ASSERT_TRUE(open(kDialogs[3])) << clientErrors();
  const auto exporting = report();
  ASSERT_TRUE(exporting.has_value()) << clientErrors();
  clickObject(*exporting, "ExportDialog", "InnerEditBox");
  type(file);
  press("Return");
  ASSERT_TRUE(gone("ExportDialog")) << "the export stays open after Enter";
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(DialogKeys, TheKeysTypedTheMomentADialogHasClosedReachTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(start("dialogkeys-typing.scn"));
  // No click between rounds: each dialog is opened by its keys from the command line the last
  // one handed the keyboard back to, and the command goes in as soon as the dialog has gone.
  for (int round = 1; round <= 5; ++round) {
    const Dialog& d = kDialogs[(round - 1) % std::size(kDialogs)];
    press(d.keys);
    if (!whenShown(d.window, d.object).has_value()) {
      screenshot("dialog-typing-lost");
      const auto now = report();
      FAIL() << "round " << round << ": " << d.keys << " opened nothing\n" << (now ? now->text() : std::string());
    }
    ASSERT_TRUE(keyboardIn(d.title, d.window)) << "round " << round << " " << d.window << clientErrors();
    press("Escape");
    ASSERT_TRUE(gone(d.window)) << d.window << " stays open after Escape";
    type("after" + std::to_string(round) + "\n");
  }
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
}  // namespace kestrane::e2e
