#include "kestrane/automation/hooks/StreamCommandLineLinks.h"

#include "kestrane/link/streams/ScrollCommands.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/text/TextSelection.h"

namespace kestrane {

void StreamCommandLineLinks::scrollAllStreamWindowsToEnd() { kestrane::scrollAllStreamWindowsToEnd(); }

void StreamCommandLineLinks::abortScriptCapture() { kestrane::abortScriptCapture(); }

std::optional<std::string> StreamCommandLineLinks::streamSelectionText() {
  const TextSelection& selection = TextSelection::instance();
  if (!selection.active()) return std::nullopt;
  // Only a stream window's selection counts; the registry also holds the dialogs' text boxes.
  for (const auto& [key, window] : StreamRegistry::instance().windows()) {
    if (&window->view() != selection.view()) continue;
    std::string text = window->getSelectionText();
    if (text.empty()) return std::nullopt;
    return text;
  }
  return std::nullopt;
}

void StreamCommandLineLinks::scrollActiveStreamWindow(int pages, int lines) { scrollActiveTextWindow(pages, lines); }

void StreamCommandLineLinks::redrawMainWindow() {
  // Links are drawn (or not) as the text windows paint: each of them paints again.
  for (const auto& [key, window] : StreamRegistry::instance().windows()) window->view().invalidateAll();
}

}  // namespace kestrane
