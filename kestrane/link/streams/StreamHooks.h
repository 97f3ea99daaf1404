#pragma once
// What the stream windows need of parts not built yet: sounds, the window log file, the window
// settings dialog and the desktop's default action for a file. Until they come these do nothing.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ScrollTextWindow;

class StreamHooks {
 public:
  virtual ~StreamHooks() = default;
  // The system's exclamation sound (a BEL in the text).
  virtual void playSystemExclamation() {}
  // A highlight's sound file, played asynchronously unless sounds are off.
  virtual void playWaveFile(const std::string& /*file*/) {}
  // Appends text to the window log file, opening it on first use.
  virtual void writeLog(const std::string& /*text*/) {}
  // No window logs any more.
  virtual void closeLog() {}
  // Opens the window settings dialog for the window (replacing one that is open).
  virtual void openSettingsDialog(ScrollTextWindow& /*window*/) {}
  // Opens a file with the desktop's default application; false when that failed.
  virtual bool openFile(const std::string& /*path*/) { return true; }
};

inline const Seam<StreamHooks>::Name kStreamHooksSeam{
    "StreamHooks", "not built yet: the stream windows' sounds, logs, settings dialog and file opener"};

// The hooks installed now (the built-in ones while none are).
inline StreamHooks& streamHooks() { return Seam<StreamHooks>::get(); }

using StreamHooksInstallation = Seam<StreamHooks>::Installation;

}  // namespace kestrane
