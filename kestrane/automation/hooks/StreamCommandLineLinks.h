#pragma once
// The command line's links to the real stream windows: Esc scrolls the windows that follow their
// output and ends a script capture, "copy" takes the text selection of a stream window, the scroll
// commands move the active text window, and the links switch repaints every text window. The
// server's clock is the built-in one.
#include <optional>
#include <string>

#include "kestrane/automation/input/CommandLineLinks.h"

namespace kestrane {

class StreamCommandLineLinks : public CommandLineLinks {
 public:
  void scrollAllStreamWindowsToEnd() override;
  void abortScriptCapture() override;
  std::optional<std::string> streamSelectionText() override;
  void scrollActiveStreamWindow(int pages, int lines) override;
  void redrawMainWindow() override;
};

}  // namespace kestrane
