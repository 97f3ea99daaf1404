#pragma once
// Sounds and music through SDL2_mixer: wave files on the mixer's channels, MIDI through its
// synthesizer with the system's General MIDI sound font, the bell as the desktop theme's bell
// sound on the same channels (the toolkit's beep where the theme has none). The mixer's library
// loads and the audio device opens on first use; without them (no sound card, a dummy driver) nothing plays and music
// reports why.
#include <cstddef>
#include <string>
#include <vector>

#include "kestrane/platform/SoundService.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace kestrane::platform {

struct SdlMixerCalls;

class SdlSounds : public SoundService {
 public:
  // Debian's General MIDI sound font, used unless SDL_SOUNDFONTS names another.
  static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
  // The bell of the desktop's sound theme, looked up under each XDG data folder.
  static constexpr const char* kThemeBell = "sounds/freedesktop/stereo/bell.oga";
  // A sound or music file larger than this is refused: far above any sound a game plays.
  static constexpr std::size_t kMaxSoundFileBytes = 16 << 20;

  SdlSounds() = default;
  ~SdlSounds() override;
  SdlSounds(const SdlSounds&) = delete;
  SdlSounds& operator=(const SdlSounds&) = delete;

  void playWave(const std::string& file) override;
  void stopWaves() override;
  void ringBell() override;
  bool playMusic(const std::string& file, std::string& error) override;
  void stopMusic() override;
  bool musicPlaying() const override;

 private:
  bool openAudio(std::string& error);
  // Starts a sound file on a free channel; false when there is no audio or the file cannot be read.
  bool startWave(const std::string& file);
  // Frees the sounds of channels that have finished (the mixer's own callback may not).
  void releaseFinished();

  enum class Audio { Closed, Open, Failed };
  Audio audio_ = Audio::Closed;
  // The mixer's library, loaded when the audio first opens; set while audio_ is Open.
  const SdlMixerCalls* mix_ = nullptr;
  std::string audioError_;
  std::vector<Mix_Chunk*> channels_;
  _Mix_Music* music_ = nullptr;
  std::string musicBytes_;
};

}  // namespace kestrane::platform
