// Where the player's keys go on the tests' desktop: on a busy machine the release of a key may come
// long after its press, and the key must still type once, as the player's hand pressed it once;
// and a test waits to type until the keyboard is in the window it types into.
#include <gtest/gtest-spi.h>

#include "e2e/EndToEnd.h"
#include "e2e/support/KeyProbe.h"

namespace kestrane::e2e {
namespace {

class DesktopKeys : public EndToEnd {};

TEST_F(DesktopKeys, AKeyReleasedAfterTheRepeatDelayTypesOnce) {
  KeyProbe probe(x.display());
  ASSERT_TRUE(probe.focused()) << "the probe window did not get the keyboard";
  // Held past the moment a repeating desktop would type it again.
  const auto held = player.repeatDelay() + 150ms;
  player.hold("a", held);
  const int presses = probe.presses();
  EXPECT_EQ(presses, 1) << "a key held for " << held.count() << " ms typed " << presses << " times";
}

TEST_F(DesktopKeys, TheWaitForTheKeyboardFailsWhileItIsInAnotherWindow) {
  const int port = startServer("settings.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Settings Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(keyboardIn("Settings Ready", "frame")) << clientErrors();
  // The main window is active, but no window of that name has the keyboard.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(keyboardIn("Settings Ready", "ExportDialog", 1000ms)),
                          "the keyboard did not come to the window \"ExportDialog\"");
  client->terminate();
}

}  // namespace
}  // namespace kestrane::e2e
