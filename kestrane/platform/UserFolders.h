#pragma once
// The per-user folders of the client. Paths use "/", end with "/", and are in the file
// system's own encoding (UTF-8); nothing here creates them.
#include <string>

namespace kestrane::platform {

class UserFolders {
 public:
  virtual ~UserFolders() = default;
  // The client's per-user configuration folder: where settings and choices are kept.
  virtual std::string configFolder() const = 0;
  // The client's per-user data folder: where the data it keeps per game server lives.
  virtual std::string dataFolder() const = 0;
};

// XDG: $XDG_CONFIG_HOME/kestrane/ when that variable holds an absolute path, else
// $HOME/.config/kestrane/; $XDG_DATA_HOME/kestrane/ likewise, else $HOME/.local/share/kestrane/
// (below the current folder when HOME is unset too).
// The user's home folder ($HOME, with no "/" at its end), or "" when HOME is unset: where a file
// dialog starts when nothing else names a folder.
std::string homeFolder();

class XdgUserFolders : public UserFolders {
 public:
  std::string configFolder() const override;
  std::string dataFolder() const override;
};

// The client's cache folder by the same rules: $XDG_CACHE_HOME/kestrane/, else
// $HOME/.cache/kestrane/. What the libraries the client loads cache for it goes there.
std::string xdgCacheFolder();

}  // namespace kestrane::platform
