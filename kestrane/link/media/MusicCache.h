#pragma once
// Downloaded music, kept in a folder of the client's data folder that the client makes itself:
// "music/" + game code + "/" + name + ".mid". Only plain resource names become file names, and a
// file is written whole (temporary file, checked, renamed) and only when it is a MIDI file, so a
// cut or foreign download is never replayed as music.
#include <string>
#include <string_view>

namespace kestrane {

// The folder of the current game's music (ending in "/").
std::string musicFolder();
// The file of that music; empty when the name is not a plain resource name.
std::string musicFile(std::string_view name);
// A Standard MIDI File: "MThd" with its six-byte header.
bool isMidiData(std::string_view data);
// Writes the data as the music's file; false with the reason when it cannot.
bool storeMusic(std::string_view name, std::string_view data, std::string& error);

}  // namespace kestrane
