#pragma once
// Sounds and music: short wave sounds (highlights, sound elements of the text), the desktop's bell,
// and one MIDI piece at a time for background music. Playback never blocks the caller; a file that
// cannot be played is reported, never fatal.
#include <string>

namespace kestrane::platform {

class SoundService {
 public:
  virtual ~SoundService() = default;
  // Starts a wave file in the background; it mixes with the sounds already playing.
  virtual void playWave(const std::string& file) = 0;
  // Silences every wave sound that is playing.
  virtual void stopWaves() = 0;
  // The desktop's alert sound (a BEL in the text).
  virtual void ringBell() = 0;
  // Plays a MIDI file once, in place of the piece playing; false with the reason when it cannot.
  virtual bool playMusic(const std::string& file, std::string& error) = 0;
  virtual void stopMusic() = 0;
  virtual bool musicPlaying() const = 0;
};

// Headless: plays nothing, and music never starts.
class NoSounds : public SoundService {
 public:
  void playWave(const std::string&) override {}
  void stopWaves() override {}
  void ringBell() override {}
  bool playMusic(const std::string&, std::string& error) override {
    error = "no audio";
    return false;
  }
  void stopMusic() override {}
  bool musicPlaying() const override { return false; }
};

}  // namespace kestrane::platform
