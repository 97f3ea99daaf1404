#pragma once
// The program's StreamMedia: the bell and the highlights' sounds through the sound service (the
// latter unless sounds are off), and the server's pictures in the text unless images are off.
#include <string>

#include "kestrane/link/streams/StreamHooks.h"

namespace kestrane {

class MediaForStreams : public StreamMedia {
 public:
  void playSystemExclamation() override;
  void playWaveFile(const std::string& file) override;
  void showPicture(ScrollTextWindow& window, Paragraph& paragraph, const std::string& name) override;
};

}  // namespace kestrane
