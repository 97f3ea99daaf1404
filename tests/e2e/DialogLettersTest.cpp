// Letters typed in a dialog without a field stay with it, in the real program under the window
// manager: its Enter and Escape still answer it, and nothing reaches the command line of the main
// window (which a modal dialog keeps disabled).
#include <string>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

constexpr const char* kLettersReady = "Letters Ready";

const DialogRoute kDialogsWithoutFields[] = {
    {DialogWay::LineMenu, nullptr, "CommandInputDialog", "CIOkay", "Command Input"},
    {DialogWay::Panel, "LocationSettingsButton", "SettingsLocationDialog", "Okay", "Settings Location"},
    {DialogWay::Keys, "alt+v", "VarDialog", "VarOkay", "Variables"},
};

class DialogLetters : public EndToEnd {};

TEST_F(DialogLetters, LettersTypedInADialogStayWithItAndEnterAndEscapeStillAnswer) {
  const int port = startServer("dialog-letters.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow(kLettersReady, kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  for (const DialogRoute& route : kDialogsWithoutFields) {
    for (const char* answer : {"Return", "Escape"}) {
      SCOPED_TRACE(std::string(route.window) + " " + answer);
      ASSERT_TRUE(openDialog(route, kLettersReady)) << clientErrors();
      type("x");
      const auto after = keyboardSoonIn(route.window);
      EXPECT_TRUE(after.has_value()) << "a letter took the keyboard from the dialog\n" << windowsNow();
      press(answer);
      ASSERT_TRUE(gone(route.window)) << answer << " did not answer the dialog after a letter";
    }
  }

  // A Return that reached the command line would have sent the letter to the game.
  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
