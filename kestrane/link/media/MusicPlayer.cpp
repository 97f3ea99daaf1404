/*
 * Plays the current piece from its cached file, downloading it first when there is none. setMusic
 * changes the current name and address together and calls startMusic, which either plays at once
 * or sends a request; onComplete then stores the data and plays it. downloadingUrl_ remembers the
 * last address requested, so that repeated starts do not ask again and late answers can be told
 * apart.
 */
#include "kestrane/link/media/MusicPlayer.h"

#include <filesystem>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/MusicCache.h"
#include "kestrane/link/media/ResourceNames.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

bool isFile(const std::string& path) {
  // With an error code the check does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void MusicPlayer::setMusic(const std::string& name) {
  if (!isPlainResourceName(name)) {
    debugMessage("Ignoring music [" + name + "]: not a plain name");
    return;
  }
  const std::string url = kestrane::musicUrl(name);
  if (url == musicUrl_) return;
  name_ = name;
  musicUrl_ = url;
  startMusic(false);
}

void MusicPlayer::startMusic(bool force) {
  if (!force && MediaSwitches::instance().musicOff) return;
  if (name_.empty()) return;
  debugMessage("Replay Music");
  const std::string file = musicFile(name_);
  if (isFile(file)) {
    debugMessage("Have music");
    playMidi(file, force);
  } else if (downloadingUrl_ != musicUrl_) {
    debugMessage("Downloading music");
    // Set before the request, so that an answer finds its address here and another start meanwhile
    // sends no second one.
    downloadingUrl_ = musicUrl_;
    request(musicUrl_);
  }
}

void MusicPlayer::onComplete(const std::string& data, const std::string& url, const std::string& /*contentType*/,
                             const std::string& /*fileName*/) {
  // If B was requested after A, this holds B and A's answer is dropped. If B came from the cache
  // instead, it still holds A, and the comparison with musicUrl_ below drops the answer.
  if (url != downloadingUrl_) return;
  downloadingUrl_.clear();
  // The music changed while it came.
  if (url != musicUrl_) return;
  const std::string file = musicFile(name_);
  debugMessage("Finished downloading music url=" + url + " filename=" + file);
  if (isFile(file)) {
    debugMessage("Have music");
    playMidi(file, false);
    return;
  }
  debugMessage("The music file isn't there. Since we have the data, so we'll write it ourself.");
  std::string error;
  if (!storeMusic(name_, data, error)) {
    debugMessage("Failed to open the music file, giving up... You hear music in the background. [" + error + "]");
    return;
  }
  // Music may have been switched off during the download; false makes playMidi look at the switch
  // again.
  playMidi(file, false);
}

void MusicPlayer::onError(const std::string& url, const std::string& message) {
  debugMessage(url + " failed [" + message + "]");
}

void MusicPlayer::playMidi(const std::string& file, bool force) {
  debugMessage("Playing Music:" + file);
  platform::SoundService& sounds = platform::Services::instance().sounds();
  // Stopped before the switch is checked, so the previous piece ends even when the new one may not
  // play.
  sounds.stopMusic();
  if (!force && MediaSwitches::instance().musicOff) return;
  std::string error;
  if (!sounds.playMusic(file, error)) debugMessage("PlayMidi failed:" + error);
}

}  // namespace kestrane
