// The bounds a MIDI file must keep before it reaches the synthesizer: events in all, notes at one
// instant over every track, and chunks that fit the file.
#include "kestrane/platform/MidiEvents.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrane::platform {
namespace {

// Gives the lowest `bytes` bytes of the value, the highest of them first: 96 in two bytes is 0x00
// 0x60. Higher bits are dropped.
std::string bigEndian(std::size_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// Builds a whole file with correct lengths, which the cases then damage at fixed offsets. The
// header takes 14 bytes: the chunk length is at 4, the track count at 10, and the first track
// starts at 14.
std::string midi(int format, const std::vector<std::string>& tracks) {
  std::string out = "MThd" + bigEndian(6, 4) + bigEndian(format, 2) + bigEndian(tracks.size(), 2) + bigEndian(96, 2);
  for (const std::string& events : tracks) out += "MTrk" + bigEndian(events.size(), 4) + events;
  return out;
}

// The length is given because the string starts with a zero byte.
const std::string kEnd("\x00\xFF\x2F\x00", 4);

// Notes on channel 1, each starting `gap` ticks after the one before, the later ones in running
// status.
std::string notes(int count, unsigned char gap) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // The gap is written as a single byte, so it must stay below 128; larger ones need several
    // bytes in MIDI.
    out += static_cast<char>(i == 0 ? 0 : gap);
    if (i == 0) out += '\x90';
    out += static_cast<char>(60 + i % 12);
    out += '\x40';
  }
  return out;
}

TEST(MidiEvents, PlaysWhatKeepsTheBoundsAndRefusesTheRest) {
  const MidiBounds bounds{20, 4};
  const std::string tempo("\x00\xFF\x51\x03\x07\xA1\x20", 7);
  struct Case {
    const char* what;
    std::string bytes;
    std::string refusal;
  };
  // The end event counts too: 10 + 1 and 8 + 1 make twenty, and one more note is refused. Three
  // and three notes clash in format 1, whose tracks play together, but not in format 2. The track
  // cut short has 14 bytes after its 8 byte chunk head, 36 in the whole file, so keeping 30 leaves
  // 8 of the 14.
  const Case cases[] = {
      {"notes one after another", midi(1, {notes(12, 24) + kEnd}), ""},
      {"a chord of four", midi(0, {notes(4, 0) + kEnd}), ""},
      {"a chord of five", midi(0, {notes(5, 0) + kEnd}), "more than 4 notes at one instant"},
      {"three and three at once on two tracks", midi(1, {notes(3, 0) + kEnd, notes(3, 0) + kEnd}),
       "more than 4 notes at one instant"},
      {"three and three one track after the other", midi(2, {notes(3, 0) + kEnd, notes(3, 0) + kEnd}), ""},
      {"note-offs as notes of no velocity", midi(0, {notes(4, 0) + std::string("\x00\x3C\x00\x00\x3D\x00", 6) + kEnd}),
       ""},
      {"running status across a meta event", midi(0, {notes(2, 10) + tempo + std::string("\x10\x40\x40", 3) + kEnd}),
       ""},
      {"twenty events", midi(1, {notes(10, 1) + kEnd, notes(8, 1) + kEnd}), ""},
      {"twenty-one events", midi(1, {notes(10, 1) + kEnd, notes(9, 1) + kEnd}), "more than 20 events"},
      {"an unknown chunk skipped", midi(0, {notes(3, 1) + kEnd}).insert(14, "XFIH" + bigEndian(2, 4) + "ab"), ""},
      {"not a MIDI file", "RIFF....WAVEfmt ", "not a MIDI file"},
      {"a header too short", midi(0, {kEnd}).replace(4, 4, bigEndian(2, 4)), "not a MIDI file"},
      {"a track short of its length", midi(0, {notes(3, 1) + kEnd}).substr(0, 30), "a track runs past the end"},
      {"a track missing", midi(1, {notes(3, 1) + kEnd}).replace(10, 2, bigEndian(2, 2)), "a track is missing"},
      {"data without a status", midi(0, {std::string("\x00\x3C\x40", 3) + kEnd}), "a track is malformed"},
      {"a note cut short", midi(0, {std::string("\x00\x90\x3C", 3)}), "a track is malformed"},
      {"a meta event longer than its track", midi(0, {std::string("\x00\xFF\x01\x7F", 4)}), "a track is malformed"},
  };
  for (const Case& c : cases) EXPECT_EQ(midiRefusal(c.bytes, bounds), c.refusal) << c.what;
}

TEST(MidiEvents, TheDemoMusicKeepsTheDefaultBoundsAndANoteFloodDoesNot) {
  std::ifstream in(KESTRANE_SOURCE_DIR "/tools/game-server/demo/portal/pnx/DEMO-art/harbour.mid", std::ios::binary);
  std::ostringstream demo;
  demo << in.rdbuf();
  // A file that could not be opened would read as empty, and is told apart here from one that
  // breaks the bounds.
  ASSERT_FALSE(demo.str().empty());
  EXPECT_EQ(midiRefusal(demo.str()), "");
  // Forty thousand notes at the first instant, as a hostile server's file had ten times over.
  EXPECT_EQ(midiRefusal(midi(0, {notes(40000, 0) + kEnd})), "more than 2048 notes at one instant");
}

}  // namespace
}  // namespace kestrane::platform
