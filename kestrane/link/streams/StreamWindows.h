#pragma once
// Brings the stream windows into the program: while it lives, the game link delivers into the
// stream registry (StreamOutput, which also echoes the command of a clicked "d" link in the story
// window), the client core's debug lines and notices reach their windows (StreamWindowText), the
// frames find the active text window and scroll the story window (WindowsHooks), and the options
// "scrollBackSize", "showLinks" and "scanForUrls" reach the windows. Ending it deletes every
// stream window.
//
// The program makes the story window with createStoryWindow once the skin and the settings are
// there.
#include <memory>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

class ScrollTextWindow;
class TeskDomNode;

// The story window "smain" (resident, saved, resizable; "Story", 640 by 320), owned by the stream
// registry and placed where its settings say (floating in the middle when they say nothing).
// Returns the one that exists when there is one.
ScrollTextWindow* createStoryWindow();

// Shows a sent command in the story window: on the prompt's line when one is open (">" first when
// no prompt stands there), in the preset "command", and ends that line.
void renderCommandEcho(const TeskDomNode& node);

class StreamWindowsInstallation {
 public:
  StreamWindowsInstallation();
  ~StreamWindowsInstallation();
  StreamWindowsInstallation(const StreamWindowsInstallation&) = delete;
  StreamWindowsInstallation& operator=(const StreamWindowsInstallation&) = delete;

 private:
  class Options;
  std::unique_ptr<Options> options_;
  StreamOutputInstallation output_;
  StreamWindowTextInstallation text_;
  WindowsHooksInstallation windows_;
};

}  // namespace kestrane
