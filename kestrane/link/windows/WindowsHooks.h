#pragma once
// What the content windows and their frames need of the layers above them, one seam for each part
// that serves it: the stream windows (the last active text window, the story window's scrolling),
// the command input (its focus, text put into it) and the window log (the client's own part is
// ClientHooks). Each part installs its seam when it comes up; until then,
// and in tests that install none, these do nothing.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ContentWindow;

class WindowsHooks {
 public:
  virtual ~WindowsHooks() = default;
  // The last activated stream window while it is shown, else the story window; null when none.
  virtual ContentWindow* activeTextWindow() { return nullptr; }
  // The story window scrolls to its end when it follows the end of its text.
  virtual void scrollStoryToEnd() {}
};

inline const Seam<WindowsHooks>::Name kWindowsHooksSeam{"WindowsHooks", "kestrane/link/streams/StreamWindows.cpp"};
inline WindowsHooks& windowsHooks() { return Seam<WindowsHooks>::get(); }
using WindowsHooksInstallation = Seam<WindowsHooks>::Installation;

class CommandInputHooks {
 public:
  virtual ~CommandInputHooks() = default;
  // Gives the command input the keyboard focus.
  virtual void focusCommandInput() {}
  // While blocked, the command input does not take the focus back.
  virtual void setInputFocusBlocked(bool /*blocked*/) {}
  // Puts text into the command line at its caret.
  virtual void insertIntoCommandLine(const std::string& /*text*/) {}
};

inline const Seam<CommandInputHooks>::Name kCommandInputHooksSeam{
    "CommandInputHooks", "kestrane/automation/hooks/CommandInputInstallation.cpp"};
inline CommandInputHooks& commandInputHooks() { return Seam<CommandInputHooks>::get(); }
using CommandInputHooksInstallation = Seam<CommandInputHooks>::Installation;

class WindowLogHooks {
 public:
  virtual ~WindowLogHooks() = default;
  // Whether a part of the client writes window logs. Until one does, no window counts as logged,
  // whatever its settings say, and the windows panel's log boxes stay unticked and say so.
  virtual bool windowLogsWritten() { return false; }
  // Opens the window log file (asking for its name when needed); false when it cannot.
  virtual bool startLog() { return true; }
  // Whether the log file is open: until the player starts it, a window whose settings say it is
  // logged writes nothing, and its log box shows that.
  virtual bool logOpen() { return true; }
  // Appends text to the window log file while it is open.
  virtual void writeLog(const std::string& /*text*/) {}
  // No window logs any more.
  virtual void closeLog() {}
};

inline const Seam<WindowLogHooks>::Name kWindowLogHooksSeam{"WindowLogHooks", "kestrane/link/windows/WindowLog.cpp"};
inline WindowLogHooks& windowLogHooks() { return Seam<WindowLogHooks>::get(); }
using WindowLogHooksInstallation = Seam<WindowLogHooks>::Installation;

}  // namespace kestrane
