#pragma once
// What the command line and its commands need of parts beside and above them: the stream
// windows (scrolling them, their text selection, the script capture they write), the main
// window's layout and the server's clock (the command input dialog opens by its named command).
// One place, so that tests can stand in for it; the program installs the real links with
// CommandInputInstallation (automation/hooks). The built-in links, which only
// headless tests see, read the server's clock and do nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class CommandLineLinks {
 public:
  virtual ~CommandLineLinks() = default;

  // Every stream window that follows its newest line scrolls to its end (Esc).
  virtual void scrollAllStreamWindowsToEnd() {}
  // Ends a running script capture ("*** Script capture aborted."); nothing when none runs.
  virtual void abortScriptCapture() {}
  // The plain text of the text selection of a stream window, lines ended by "\r\n"; none when no
  // stream window holds one.
  virtual std::optional<std::string> streamSelectionText() { return std::nullopt; }
  // Scrolls the active stream window by pages and lines (beyond 900 pages: to the top or end).
  virtual void scrollActiveStreamWindow(int /*pages*/, int /*lines*/) {}

  // Redraws the main window with everything in it (links shown or not).
  virtual void redrawMainWindow() {}

  // The server's time in seconds (from its last prompt, advanced by the local clock); -1 until the
  // server told it.
  virtual std::int64_t serverTime();
  // Milliseconds until the server clock's next whole second.
  virtual std::int64_t msToNextServerSecond();
};

inline const Seam<CommandLineLinks>::Name kCommandLineLinksSeam{
    "CommandLineLinks", "kestrane/automation/hooks/CommandInputInstallation.cpp"};

inline CommandLineLinks& commandLineLinks() { return Seam<CommandLineLinks>::get(); }

using CommandLineLinksInstallation = Seam<CommandLineLinks>::Installation;

// The named command that opens the command line's options dialog ("Settings..." of its menu); the
// dialog registers it, as the other dialogs register theirs.
inline constexpr std::string_view kCommandInputDialogCommand = "CommandInputDialog";

}  // namespace kestrane
