#pragma once
// What the stream windows need of parts above them: the sounds and pictures of the text, the
// window settings dialog and the desktop's default action for a file. Each is its own seam, served
// by one part; until it is installed it does nothing. (The window log is WindowLogHooks, beside the windows panel.)
#include <functional>
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class Paragraph;
class ScrollTextWindow;

// The sounds and pictures of the text, which the media serve.
class StreamMedia {
 public:
  virtual ~StreamMedia() = default;
  // The system's exclamation sound (a BEL in the text).
  virtual void playSystemExclamation() {}
  // A highlight's sound file, played asynchronously unless sounds are off.
  virtual void playWaveFile(const std::string& /*file*/) {}
  // The server's picture of that resource name belongs to the paragraph just shown in the window.
  virtual void showPicture(ScrollTextWindow& /*window*/, Paragraph& /*paragraph*/, const std::string& /*name*/) {}
};

inline const Seam<StreamMedia>::Name kStreamMediaSeam{"StreamMedia", "kestrane/app/wx/ProgramWindows.cpp"};
inline StreamMedia& streamMedia() { return Seam<StreamMedia>::get(); }
using StreamMediaInstallation = Seam<StreamMedia>::Installation;

class StreamSettingsDialogs {
 public:
  virtual ~StreamSettingsDialogs() = default;
  // Opens the window settings dialog for the window (replacing one that is open).
  virtual void openSettingsDialog(ScrollTextWindow& /*window*/) {}
  // The window is being deleted (the server closed it): a dialog open for it must go first.
  virtual void windowGoing(ScrollTextWindow& /*window*/) {}
};

inline const Seam<StreamSettingsDialogs>::Name kStreamSettingsDialogsSeam{"StreamSettingsDialogs",
                                                                          "kestrane/app/wx/ProgramWindows.cpp"};
inline StreamSettingsDialogs& streamSettingsDialogs() { return Seam<StreamSettingsDialogs>::get(); }
using StreamSettingsDialogsInstallation = Seam<StreamSettingsDialogs>::Installation;

class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // Opens a file with the desktop's default application; false when that failed at once.
  // failedLater is called when it fails afterwards (the application found none, or it failed).
  virtual bool openFile(const std::string& /*path*/, std::function<void()> /*failedLater*/) { return true; }
};

inline const Seam<FileOpener>::Name kFileOpenerSeam{"FileOpener", "kestrane/app/wx/ProgramWindows.cpp"};
inline FileOpener& fileOpener() { return Seam<FileOpener>::get(); }
using FileOpenerInstallation = Seam<FileOpener>::Installation;

}  // namespace kestrane
