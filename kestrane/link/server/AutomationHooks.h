#pragma once
// What the game link and the stream windows need of command input and automation (scripts,
// highlights, rest mode, script recording), which sit above them: automation installs its
// implementation at start-up; until then, and in tests that install none, these do nothing.
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/platform/Seam.h"

namespace kestrane {

// What the highlight table makes of one marked-up line.
struct HighlightResult {
  std::string markedUp;   // the line with the highlight spans inserted
  unsigned flags = 0;     // OR of the flags of every matched entry (8: a name, 16: an ignore)
  std::string sound;      // sound of the last matched entry that has one; empty when none
  std::string plainText;  // the line's text without its tags
};

class AutomationHooks {
 public:
  virtual ~AutomationHooks() = default;

  // Highlights, names and ignores applied to one marked-up line of game text. False while there
  // is no highlight table or it has no entries: the caller then shows the line as it is.
  virtual bool applyHighlights(std::string_view /*line*/, HighlightResult& /*result*/) { return false; }
  // Whether applyHighlights may mark a line up now (a table with entries): while it may not, a
  // line is shown as it came without asking it.
  virtual bool highlighting() const { return false; }
  // A line of game text rendered where the running scripts read (the main window, or a window that
  // forwards to it), after layout; also lines that ignores keep off the screen.
  virtual void onIncomingText(std::string_view /*line*/) {}
  // Whether anything reads that text now: while nothing does, a line's text is not made for it.
  virtual bool readsIncomingText() const { return true; }
  // The server's prompt arrived.
  virtual void onPrompt() {}

  // A line the user typed or automation produced, for the script recorder while it records.
  virtual void recordCommand(const std::string& /*line*/) {}
  // Runs the stored script named by the text after the script prefix (arguments included).
  virtual void runNamedScript(const std::string& /*nameAndArguments*/) {}
  // Any command counted as user activity leaves rest mode.
  virtual void leaveRestMode() {}

  // The server left game mode: the command line is held in command mode until the matching
  // pop.
  virtual void pushInputState() {}
  virtual void popInputState() {}
};

inline const Seam<AutomationHooks>::Name kAutomationHooksSeam{"AutomationHooks",
                                                              "kestrane/automation/hooks/AutomationInstallation.cpp"};

// The hooks installed now (the built-in ones while none are).
inline AutomationHooks& automationHooks() { return Seam<AutomationHooks>::get(); }

// Installs hooks for its lifetime; the ones it replaced are back when it ends.
using AutomationHooksInstallation = Seam<AutomationHooks>::Installation;

}  // namespace kestrane
