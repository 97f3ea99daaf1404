// The tests' desktop as the player's keys reach it: on a busy machine the release of a key may come
// long after its press, and the key must still type once, as the player's hand pressed it once.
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

}  // namespace
}  // namespace kestrane::e2e
