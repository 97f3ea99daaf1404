#pragma once
// What the content windows and their frames need of the layers above them: the stream windows
// (the last active text window, the story window's scrolling), the command input (its focus),
// the window log, and the program (its first placement). Each layer installs its part when it
// comes up; until then, and in tests that install none, these do nothing.
#include <memory>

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

  // Gives the command input the keyboard focus.
  virtual void focusCommandInput() {}
  // While blocked, the command input does not take the focus back.
  virtual void setInputFocusBlocked(bool /*blocked*/) {}

  // Whether a part of the client writes window logs. Until one does, no window counts as logged,
  // whatever its settings say, and the windows panel's log boxes stay unticked and say so.
  virtual bool windowLogsWritten() { return false; }
  // Opens the window log file (asking for its name when needed); false when it cannot.
  virtual bool startLog() { return true; }

  // Applies the main window's saved placement, the first time only.
  virtual void applyInitialPlacement() {}
};

inline const Seam<WindowsHooks>::Name windowsHooksSeam{"WindowsHooks", "kestrane/app/Client.cpp"};

// The hooks installed now (the built-in ones while none are).
inline WindowsHooks& windowsHooks() { return Seam<WindowsHooks>::get(); }

// Installs hooks for its lifetime; the ones it replaced are back when it ends.
using WindowsHooksInstallation = Seam<WindowsHooks>::Installation;

}  // namespace kestrane
