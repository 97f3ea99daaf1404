// A question box a dialog asks, answered from the keyboard in the real program under the window
// manager: the keyboard goes back to the dialog that asked, so that the player's next key is the
// dialog's, as on any desktop, and not the main window's, to which every box belongs.
#include <chrono>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class BoxAnswer : public EndToEnd {};

TEST_F(BoxAnswer, AfterAQuestionAnsweredWithEscapeTheKeysGoToTheDialogThatAsked) {
  const int port = startServer("dialogbuttons.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Buttons Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  ASSERT_TRUE(openDialog({DialogWay::Keys, "ctrl+alt+m", "Macros", "MacroReset", "Macros"}, "Buttons Ready"))
      << clientErrors();
  const auto macros = report();
  ASSERT_TRUE(macros.has_value());
  clickObject(*macros, "Macros", "MacroReset");
  const auto box = x.waitForWindow("Reset to default", kPatience);
  ASSERT_TRUE(box.has_value()) << clientErrors();
  // The desktop makes the box active a moment after it shows.
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (x.activeWindow() != box && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(x.activeWindow(), box) << "the box does not have the keyboard";
  // Escape answers no: the macros stay, and so does the dialog.
  press("Escape");
  ASSERT_TRUE(nativeGone("Reset to default")) << clientErrors();
  const auto back = keyboardSoonIn("Macros");
  EXPECT_TRUE(back.has_value()) << "the keyboard did not go back to the macros dialog\n" << windowsNow();
  // The dialog's own Escape closes it.
  press("Escape");
  EXPECT_TRUE(gone("Macros")) << "Escape after the box did not reach the macros dialog\n" << windowsNow();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
