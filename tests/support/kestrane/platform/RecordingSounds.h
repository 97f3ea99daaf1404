#pragma once
// Test double for sounds and music: records what was asked, in order, and plays nothing.
#include <string>
#include <vector>

#include "kestrane/platform/SoundService.h"

namespace kestrane::platform {

class RecordingSounds : public SoundService {
 public:
  void playWave(const std::string& file) override { events.push_back("wave " + file); }
  void stopWaves() override { events.push_back("stop waves"); }
  void ringBell() override { events.push_back("bell"); }
  bool playMusic(const std::string& file, std::string& error) override {
    events.push_back("music " + file);
    if (!musicFails.empty()) {
      error = musicFails;
      return false;
    }
    playing = true;
    return true;
  }
  void stopMusic() override {
    events.push_back("stop music");
    playing = false;
  }
  bool musicPlaying() const override { return playing; }

  std::vector<std::string> events;
  bool playing = false;
  // When set, music fails with this reason.
  std::string musicFails;
};

}  // namespace kestrane::platform
