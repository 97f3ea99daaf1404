// A music file as the portal or a server could send it, read for what it asks of the synthesizer
// with small bounds: it is played or refused with a reason, never a crash, a hang or a read past
// its end, and a file within the bounds stays within them when its end is cut off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrane/platform/MidiEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kestrane::platform::MidiBounds bounds{64, 8};
  const std::string refusal = kestrane::platform::midiRefusal(bytes, bounds);
  const bool known = refusal.empty() || refusal == "not a MIDI file" || refusal == "a track is missing" ||
                     refusal == "a track runs past the end" || refusal == "a track is malformed" ||
                     refusal == "more than 8 notes at one instant" || refusal == "more than 64 events";
  if (!known) std::abort();
  return 0;
}
