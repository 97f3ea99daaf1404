#pragma once
// The switches for music, sounds and pictures, mirrored from the "options" entries "music", "sound"
// and "images" (with "localEcho" beside them), and flipped by the user's toggles, which say so in
// the story window and record the change so that it reaches the server's copy of the settings.
#include <string>

#include "kestrane/platform/Singleton.h"

namespace kestrane {

class MediaSwitches : public Singleton<MediaSwitches> {
 public:
  static MediaSwitches& instance() { return obtain(); }

  // Music waits for the settings to allow it.
  bool musicOff = true;
  bool soundsOff = false;
  bool imagesOff = false;
  // The game whose art the resources name (from the command line).
  std::string gameCode;

 private:
  friend class Singleton<MediaSwitches>;
  MediaSwitches() = default;
};

// Sets the switches (and local echo) from the options present in the settings; starts and stops
// nothing.
void readMediaOptions();

// Each does nothing when the switch already has that value; otherwise says "Music off." (or on)
// in "smain", sets the switch and stores the option. Turning music off stops it, turning sounds
// off silences them; turning music on starts the music the server last named.
void toggleMusic(bool off);
void toggleSound(bool off);
void toggleImages(bool off);

// A wave file in the background, unless sounds are off.
void playWaveFile(const std::string& file);

}  // namespace kestrane
