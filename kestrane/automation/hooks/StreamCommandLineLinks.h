#pragma once
// The command line's links to the real stream windows: Esc scrolls the windows that follow their
// output and ends a script capture, "copy" takes the text selection of a stream window, the scroll
// commands move the active text window, and the links switch repaints every text window. The main
// window's layout is reached through the quick bars' hooks (the dialogs install the real one);
// what it does not serve (the command input dialog, the server's clock) goes on to the links
// installed before.
#include <cstdint>
#include <optional>
#include <string>

#include "kestrane/automation/input/CommandLineLinks.h"

namespace kestrane {

class StreamCommandLineLinks : public CommandLineLinks {
 public:
  explicit StreamCommandLineLinks(CommandLineLinks& next) : next_(next) {}

  void scrollAllStreamWindowsToEnd() override;
  void abortScriptCapture() override;
  std::optional<std::string> streamSelectionText() override;
  void scrollActiveStreamWindow(int pages, int lines) override;
  void globalLayout() override;
  void redrawMainWindow() override;
  void openCommandInputDialog() override { next_.openCommandInputDialog(); }
  std::int64_t serverTime() override { return next_.serverTime(); }
  std::int64_t msToNextServerSecond() override { return next_.msToNextServerSecond(); }

 private:
  CommandLineLinks& next_;
};

}  // namespace kestrane
