#pragma once
// A plain-text report of the program's windows, for the end-to-end tests, which see only the
// top-level X windows and neither the toolkit's child widgets nor the keyboard focus. When
// KESTRANE_WINDOW_REPORT names a file, each report signal (signal()) writes the report there (a
// temporary file beside it, then renamed over it); without the variable the signal does nothing.
//
// The report, one line each:
//   kestrane window report
//   window id=N parent=N class=C type="T" name="S" label="S" rect=X,Y,W,H [client=X,Y,W,H]
//          shown=yes|no [active=yes] [focus=yes] [text="S"]
//   object window=N kind=K name="S" [text="S"] rect=X,Y,W,H shown=yes|no [checked=yes|no]
//   [pictures pixels=N]
//   focus window=N|none app-active=yes|no scale=F
// Windows come depth first from each top-level window, indented two blanks a level, each with
// the named objects of the skin form bound to it (depth first, indented one level more). A window
// bound to a skin form is named after the form; any other keeps its wx name. Rectangles are in
// screen pixels (the toolkit's coordinates times its scale); "client" is a top-level window's
// client area; a window that edits text tells the text it holds, and one that draws its own text
// (a text area, a strip of tabs) what it shows, a line each. A light window
// (skin/wx/LightWindows.h) is told as a window with class=light after the child windows of the
// window it lies on. The pictures line tells the pixels of the decoded pictures the program
// holds, where it is given them. Quoted texts escape '"', '\' and line ends with a backslash.
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrane {

namespace skin {
class Engine;
}

class SignalWatcher;

class WindowReport {
 public:
  static constexpr const char* kVariable = "KESTRANE_WINDOW_REPORT";

  // The signal that asks for the report: a real-time one, which nothing else in the process takes
  // (the web view's script engine takes SIGUSR1 for itself once it has shown a page, and a
  // SIGUSR1 then ends the program).
  static int signal() { return SIGRTMIN + 5; }

  // Has every report signal write the report to the file the variable names, with the pixels
  // picturePixels tells (none: no pictures line); false without the variable, and the signal then
  // does nothing (its default would end the program).
  static bool watchFromEnvironment(SignalWatcher& signals, std::function<std::int64_t()> picturePixels = {});

  // The report of every window as it is now; forms are looked up in engine (null: none).
  static std::string describe(const skin::Engine* engine, std::optional<std::int64_t> picturePixels = {});
  // Writes the report of now to path, with the forms of the skin host; false when it could not.
  static bool write(const std::string& path, std::optional<std::int64_t> picturePixels = {});
};

}  // namespace kestrane
