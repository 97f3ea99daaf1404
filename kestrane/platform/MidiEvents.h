#pragma once
// What a MIDI file asks of the synthesizer, read from its chunks without playing it: a file the
// server sent with hundreds of thousands of notes at one instant kept the synthesizer busy past
// any end and flooded its log. Music beyond the bounds is refused before it reaches the mixer.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane::platform {

struct MidiBounds {
  // Events of every track together (notes, controllers, meta and system events).
  std::size_t maxEvents = 200000;
  // Notes starting at one instant, over every track; 16 channels of 128 keys are 2048.
  std::size_t maxNotesAtOnce = 2048;
};

// Why the file is refused (malformed, or beyond a bound), or empty when it may be played.
std::string midiRefusal(std::string_view bytes, const MidiBounds& bounds = {});

}  // namespace kestrane::platform
