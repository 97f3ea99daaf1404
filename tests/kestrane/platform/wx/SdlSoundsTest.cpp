// Sounds through the mixer on SDL's dummy audio driver: what starts on a channel, what cannot be
// read and is dropped, and the bell ringing the desktop theme's bell sound.
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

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

// Runs the call on a thread of its own, so that a call that never returns fails the test in
// place of hanging it.
std::future<void> startCall(std::function<void()> call) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> returned = done->get_future();
  std::thread([done, call = std::move(call)] {
    call();
    done->set_value();
  }).detach();
  return returned;
}

TEST(SdlSounds, AFileThatIsNotARegularFileIsRefusedWithoutReadingOrWaiting) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string folder = (std::filesystem::temp_directory_path() / "sounds-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string fifo = folder + "/ding.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  SdlSounds sounds;
  for (const std::string& file : {std::string("/dev/zero"), fifo}) {
    for (const bool music : {false, true}) {
      bool started = false;
      std::string error;
      std::future<void> call = startCall([&] {
        if (music) {
          started = sounds.playMusic(file, error);
        } else {
          sounds.playWave(file);
          started = Mix_Playing(-1) != 0;
        }
      });
      const bool returned = call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
      if (!returned) {
        // A reader blocked on the FIFO goes once a writer has come and gone.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        call.wait_for(std::chrono::seconds(5));
      }
      EXPECT_TRUE(returned) << file << (music ? " as music" : " as a sound") << " was read for ever";
      EXPECT_FALSE(started) << file;
      if (music) {
        EXPECT_FALSE(error.empty()) << file;
      }
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrane::platform
