/*
 * Maps a music name to its file on disk and writes downloads there. storeMusic checks the name and
 * then the data before it touches the disk, so a refused download creates not even the folder.
 */
#include "kestrane/link/media/MusicCache.h"

#include <cstring>
#include <filesystem>

#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/ResourceNames.h"
#include "kestrane/platform/AtomicFile.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

std::string musicFolder() {
  std::string folder = platform::Services::instance().userFolders().dataFolder() + "music/";
  const std::string& game = MediaSwitches::instance().gameCode;
  // A game code that is not a plain name adds no level, and the files then lie directly in
  // "music/".
  if (isPlainResourceName(game)) folder += game + "/";
  return folder;
}

std::string musicFile(std::string_view name) {
  if (!isPlainResourceName(name)) return {};
  return musicFolder() + std::string(name) + ".mid";
}

bool isMidiData(std::string_view data) {
  // "MThd", a header length of 6 (big-endian), format, tracks, division.
  return data.size() >= 14 && data.substr(0, 8) == std::string_view("MThd\0\0\0\6", 8);
}

bool storeMusic(std::string_view name, std::string_view data, std::string& error) {
  const std::string file = musicFile(name);
  if (file.empty()) {
    error = "not a plain name";
    return false;
  }
  if (!isMidiData(data)) {
    error = "not a MIDI file";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(musicFolder(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  const platform::AtomicWriteResult written = platform::writeFileAtomically(file, data);
  if (!written.ok()) {
    error = std::strerror(written.error);
    return false;
  }
  return true;
}

}  // namespace kestrane
