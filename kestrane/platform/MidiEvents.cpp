#include "kestrane/platform/MidiEvents.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace kestrane::platform {
namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Reads the events of one track chunk, counting them and the notes that start at each tick.
class TrackWalk {
 public:
  TrackWalk(std::string_view track, std::unordered_map<std::uint64_t, std::size_t>& notesAt)
      : track_(track), notesAt_(notesAt) {}

  // The number of events, or nothing when the track is malformed.
  std::optional<std::size_t> run(std::size_t maxEvents, std::size_t maxNotesAtOnce, bool& tooDense) {
    std::size_t events = 0;
    std::uint64_t tick = 0;
    // The running status: the last channel message's, which meta and system events leave as is
    // (players accept files that lean on that).
    unsigned char running = 0;
    while (at_ < track_.size()) {
      const std::optional<std::uint32_t> delta = quantity();
      if (!delta || at_ >= track_.size()) return std::nullopt;
      tick += *delta;
      const unsigned char first = byte();
      if (first == 0xFF) {
        ++at_;
        if (at_ >= track_.size()) return std::nullopt;
        ++at_;  // the meta event's type
        if (!skipSized()) return std::nullopt;
      } else if (first == 0xF0 || first == 0xF7) {
        ++at_;
        if (!skipSized()) return std::nullopt;
      } else {
        if (first >= 0xF0) return std::nullopt;  // no other system message belongs in a file
        if (first >= 0x80) {
          running = first;
          ++at_;
        } else if (running == 0) {
          return std::nullopt;  // data without a status to run on
        }
        const std::size_t data = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
        if (at_ + data > track_.size()) return std::nullopt;
        const bool noteOn = (running & 0xF0) == 0x90 && static_cast<unsigned char>(track_[at_ + 1]) != 0;
        at_ += data;
        if (noteOn && ++notesAt_[tick] > maxNotesAtOnce) tooDense = true;
      }
      if (++events > maxEvents || tooDense) break;
    }
    return events;
  }

 private:
  unsigned char byte() const { return static_cast<unsigned char>(track_[at_]); }

  // A variable-length quantity: seven bits a byte, at most four bytes.
  std::optional<std::uint32_t> quantity() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && at_ < track_.size(); ++i) {
      const unsigned char b = byte();
      ++at_;
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

  bool skipSized() {
    const std::optional<std::uint32_t> length = quantity();
    if (!length || *length > track_.size() - at_) return false;
    at_ += *length;
    return true;
  }

  std::string_view track_;
  std::unordered_map<std::uint64_t, std::size_t>& notesAt_;
  std::size_t at_ = 0;
};

}  // namespace

std::string midiRefusal(std::string_view bytes, const MidiBounds& bounds) {
  if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd" || bigEndian(bytes, 4, 4) < 6) return "not a MIDI file";
  const std::uint32_t format = bigEndian(bytes, 8, 2);
  const std::uint32_t tracks = bigEndian(bytes, 10, 2);
  std::size_t at = 8 + bigEndian(bytes, 4, 4);
  std::size_t events = 0;
  // The tracks of a file play together, their notes meeting at the same ticks; only those of
  // format 2 play one after the other.
  std::unordered_map<std::uint64_t, std::size_t> notesAt;
  for (std::uint32_t found = 0; found < tracks;) {
    if (at + 8 > bytes.size()) return "a track is missing";
    const std::string_view type = bytes.substr(at, 4);
    const std::uint32_t length = bigEndian(bytes, at + 4, 4);
    if (length > bytes.size() - at - 8) return "a track runs past the end";
    const std::string_view chunk = bytes.substr(at + 8, length);
    at += 8 + length;
    if (type != "MTrk") continue;  // chunks of other kinds are skipped, as players do
    ++found;
    if (format == 2) notesAt.clear();
    bool tooDense = false;
    const std::optional<std::size_t> counted =
        TrackWalk(chunk, notesAt).run(bounds.maxEvents - events, bounds.maxNotesAtOnce, tooDense);
    if (!counted) return "a track is malformed";
    if (tooDense) return "more than " + std::to_string(bounds.maxNotesAtOnce) + " notes at one instant";
    events += *counted;
    if (events > bounds.maxEvents) return "more than " + std::to_string(bounds.maxEvents) + " events";
  }
  return {};
}

}  // namespace kestrane::platform
