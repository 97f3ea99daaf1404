// Sounds through the mixer on SDL's dummy audio driver: what starts on a channel, what cannot be
// read and is dropped, and the bell ringing the desktop theme's bell sound.
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A MIDI file of one track whose notes all start at its first instant.
std::string chordOf(int notes) {
  std::string track("\x00\x90", 2);
  for (int i = 0; i < notes; ++i) {
    if (i > 0) track += '\0';
    track += static_cast<char>(i % 128);
    track += '\x40';
  }
  track += std::string("\x00\xFF\x2F\x00", 4);
  const auto size = track.size();
  return std::string("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18) + static_cast<char>(size >> 24) +
         static_cast<char>(size >> 16) + static_cast<char>(size >> 8) + static_cast<char>(size) + track;
}

TEST(SdlSounds, ADenseMidiIsRefusedAndTheSynthesizerWritesNothingToStderr) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlSounds sounds;
  std::string error;
  const std::string demo = KESTRANE_SOURCE_DIR "/tools/game-server/demo/portal/pnx/DEMO-art/harbour.mid";
  EXPECT_TRUE(sounds.playMusic(demo, error)) << error;

  const std::string dense = (std::filesystem::temp_directory_path() / "dense-chord.mid").string();
  std::ofstream(dense, std::ios::binary) << chordOf(5000);
  error.clear();
  EXPECT_FALSE(sounds.playMusic(dense, error));
  EXPECT_EQ(error, "more than 2048 notes at one instant");
  EXPECT_FALSE(sounds.musicPlaying());
  std::filesystem::remove(dense);

  // The synthesizer's own warning, as a dense piece makes it write once per dropped note.
  using Log = int (*)(int, const char*, ...);
  auto log = reinterpret_cast<Log>(dlsym(RTLD_DEFAULT, "fluid_log"));
  if (log == nullptr) GTEST_SKIP() << "the mixer plays MIDI without the synthesizer";
  testing::internal::CaptureStderr();
  log(2, "Ringbuffer full, try increasing synth.polyphony!");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace kestrane::platform
