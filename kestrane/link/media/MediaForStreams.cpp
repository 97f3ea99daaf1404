/*
 * Routes what the text windows ask for to the sound service, the sound switch's check and the
 * pictures.
 */
#include "kestrane/link/media/MediaForStreams.h"

#include "kestrane/link/media/FEpicture.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/ResourceNames.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void MediaForStreams::playSystemExclamation() { platform::Services::instance().sounds().ringBell(); }

void MediaForStreams::playWaveFile(const std::string& file) { kestrane::playWaveFile(file); }

void MediaForStreams::showPicture(ScrollTextWindow& window, Paragraph& paragraph, const std::string& name) {
  // Tested before anything is made, so a refused name leaves no picture object, window or request
  // behind.
  if (MediaSwitches::instance().imagesOff || name == "0" || !isPlainResourceName(name)) return;
  FEpicture::show(window, paragraph, name);
}

}  // namespace kestrane
