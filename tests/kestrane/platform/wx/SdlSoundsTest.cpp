// Sounds through the mixer on SDL's dummy audio driver: what starts on a channel, what cannot be
// read and is dropped, and the bell ringing the desktop theme's bell sound.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kestrane/platform/wx/SdlSounds.h"

namespace kestrane::platform {
namespace {

TEST(SdlSounds, WavesAndTheBellPlayOnTheMixersChannelsAndWhatCannotBeReadIsDropped) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlSounds sounds;
  sounds.playWave(std::string(KESTRANE_SOURCE_DIR) + "/tools/game-server/demo/portal/pnx/DEMO-art/bell.wav");
  ASSERT_EQ(Mix_Playing(-1), 1) << "no audio on the dummy driver";

  for (const char* unreadable : {"/nonexistent/ring.wav", "", KESTRANE_SOURCE_DIR "/README.md"})
    sounds.playWave(unreadable);
  EXPECT_EQ(Mix_Playing(-1), 1);

  std::string error;
  EXPECT_FALSE(sounds.playMusic("/nonexistent/tune.mid", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(sounds.musicPlaying());

  if (std::filesystem::exists(std::string("/usr/share/") + SdlSounds::kThemeBell)) {
    sounds.ringBell();
    EXPECT_EQ(Mix_Playing(-1), 2) << "the bell is the theme's sound on a channel of its own";
  }
  sounds.stopWaves();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace kestrane::platform
