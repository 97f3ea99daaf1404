#pragma once
// The window side of the command line: one window over the skin object "PresetInputBox" of the
// bottom bar that paints the background, the round-time and cast-time bars and the edit
// control's line, takes the keyboard and hands keys, characters and the mouse to MainInput. The
// logic drives it through this interface; the wx side installs a maker of real windows
// (CommandLineWindowsInstallation), and until then, headless, a window that shows nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class MainInput;
class TeskEditWindow;

class CommandLineWindow {
 public:
  virtual ~CommandLineWindow() = default;

  // The edit control's side of this window (measuring, caret, capture, beep, notifications).
  virtual TeskEditWindow& editWindow() = 0;
  virtual skin::WindowId id() const = 0;

  // Where the window sits in its parent's client area; placing it changes no z-order.
  virtual void place(const EdgeRect& rect) = 0;
  virtual EdgeRect rect() const = 0;
  // The edit's strip inside the window.
  virtual void placeEdit(int y, int width, int height) = 0;
  // The window's rectangle in the main window's client area.
  virtual EdgeRect rectInMainWindow() const = 0;
  virtual skin::Point toScreen(skin::Point client) const = 0;

  // Repaints later, or at once (with everything inside it).
  virtual void invalidate() = 0;
  virtual void repaintNow() = 0;
  // Runs the call later on the UI thread, after the events already waiting.
  virtual void post(std::function<void()> call) = 0;

  // Whether one of the program's windows is the active one.
  virtual bool applicationActive() const = 0;
  // The program's active top-level window (an identity to compare), 0 when none is.
  virtual skin::WindowId activeWindow() const = 0;

  // The help balloon: a child window of the main window at (x, y) of its client area, and moving it.
  virtual skin::WindowId makeBalloonWindow(int x, int y, int width, int height) = 0;
  virtual void moveBalloon(skin::WindowId balloon, int x, int y) = 0;

  // The modal "Script Prompt": the prompt shown, the user's reply on OK, none when cancelled.
  virtual std::optional<std::string> askScriptPrompt(const std::string& prompt) = 0;
};

// Makes the command line's window in its parent (the bottom bar's window).
class CommandLineWindows {
 public:
  virtual ~CommandLineWindows() = default;
  virtual std::unique_ptr<CommandLineWindow> create(skin::WindowId parent, MainInput& input);
};

inline const Seam<CommandLineWindows>::Name kCommandLineWindowsSeam{"CommandLineWindows",
                                                                    "kestrane/app/wx/ProgramWindows.cpp"};

// The maker installed now (a headless one while none is).
inline CommandLineWindows& commandLineWindows() { return Seam<CommandLineWindows>::get(); }

using CommandLineWindowsInstallation = Seam<CommandLineWindows>::Installation;

}  // namespace kestrane
