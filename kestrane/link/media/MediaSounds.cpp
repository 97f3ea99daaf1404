#include "kestrane/link/media/MediaSounds.h"

#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void MediaStreamSounds::playSystemExclamation() { platform::Services::instance().sounds().ringBell(); }

// The kestrane:: prefix picks the free function, which checks the sound switch; unqualified, the
// call would find this method and recurse.
void MediaStreamSounds::playWaveFile(const std::string& file) { kestrane::playWaveFile(file); }

}  // namespace kestrane
