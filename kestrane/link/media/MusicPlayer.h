#pragma once
// The server's background music: one piece at a time, named by the server ("resource" with
// "music", or the title music on "FEVersion"). A piece is fetched from the portal once, kept in
// the music cache, and played once each time it starts, unless music is off.
#include <string>

#include "kestrane/core/web/UrlReader.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class MusicPlayer : public Singleton<MusicPlayer>, public UrlReader {
 public:
  // The title music "FEVersion" starts.
  static constexpr const char* kTitleMusic = "12";

  static MusicPlayer& instance() { return obtain(); }

  // A new name becomes the current music and starts unless music is off; the current name again
  // does nothing. A name that is not plain is ignored with a debug line.
  void setMusic(const std::string& name);
  // Plays the current music from the cache, or fetches it (once per address); forced, it plays
  // even while music is off.
  void startMusic(bool force);

  const std::string& musicUrl() const { return musicUrl_; }
  const std::string& downloadingUrl() const { return downloadingUrl_; }

  void onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                  const std::string& fileName) override;
  void onError(const std::string& url, const std::string& message) override;

 private:
  friend class Singleton<MusicPlayer>;
  MusicPlayer() = default;
  void playMidi(const std::string& file, bool force);

  std::string name_;
  std::string musicUrl_;
  std::string downloadingUrl_;
};

}  // namespace kestrane
