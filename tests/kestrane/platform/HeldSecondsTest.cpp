/*
 * Follows one clock through nested holds and a message box to show when wallSeconds() reads anew
 * and when it repeats a held reading.
 */
#include "kestrane/platform/HeldSeconds.h"

#include <gtest/gtest.h>

#include <memory>

#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/ScriptedMessageBoxes.h"

namespace kestrane::platform {
namespace {

TEST(WallSeconds, AHoldKeepsItsFirstReadingUntilLetGoOfOrEnded) {
  ServicesScope scope;
  Services& services = Services::instance();
  // The wall clock starts at 1000000 milliseconds, which is second 1000.
  auto clock = std::make_shared<FakeClock>(0, 1000000);
  services.installClockAndTimers(clock);
  auto boxes = std::make_shared<ScriptedMessageBoxes>();
  services.install(boxes);

  EXPECT_EQ(wallSeconds(), 1000);
  clock->advance(2000);
  EXPECT_EQ(wallSeconds(), 1002) << "no hold: the clock";
  {
    const WallSecondsHold hold;
    clock->advance(3000);
    EXPECT_EQ(wallSeconds(), 1005) << "read at the first ask, not when the hold began";
    clock->advance(4000);
    {
      const WallSecondsHold inner;
      EXPECT_EQ(wallSeconds(), 1005);
    }
    EXPECT_EQ(wallSeconds(), 1005) << "an inner hold ending keeps the outer one";
    letGoOfWallSeconds();
    // Letting go does not end the hold: this ask takes a new reading, 1005 + 4, which is then held
    // in its turn.
    EXPECT_EQ(wallSeconds(), 1009);
    clock->advance(5000);
    EXPECT_EQ(wallSeconds(), 1009);
    boxes->onShow([&](const BoxRequest&) { clock->advance(6000); });
    boxes->show(BoxRequest{});
    // The clock stood at 1014 and the box took 6 seconds, hence 1020.
    EXPECT_EQ(wallSeconds(), 1020) << "a box lets go of the reading";
    clock->advance(7000);
  }
  EXPECT_EQ(wallSeconds(), 1027);
}

}  // namespace
}  // namespace kestrane::platform
