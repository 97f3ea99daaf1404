#pragma once
// The program's StreamSounds: the bell and the highlights' sounds through the sound service,
// the latter unless sounds are off.
#include <string>

#include "kestrane/link/streams/StreamHooks.h"

namespace kestrane {

class MediaStreamSounds : public StreamSounds {
 public:
  void playSystemExclamation() override;
  void playWaveFile(const std::string& file) override;
};

}  // namespace kestrane
