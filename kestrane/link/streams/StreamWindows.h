#pragma once
// Brings the stream windows into the program: while it lives, the game link delivers into the
// stream registry (StreamOutput), the client core's debug lines and notices reach their windows
// (LinkHooks), the frames find the active text window and scroll the story window (WindowsHooks),
// a clicked "d" link echoes its command in the story window (LinkActions), and the options
// "scrollBackSize", "showLinks" and "scanForUrls" reach the windows. Each hook it does not serve
// goes on to the one installed before it, so it is made after those (the program's link hooks,
// its windows hooks) and ends before them. Ending it deletes every stream window.
//
// The program makes the story window with createStoryWindow once the skin and the settings are
// there.
#include <memory>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/text/LinkActions.h"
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
  std::unique_ptr<StreamOutputInstallation> output_;
  std::unique_ptr<LinkHooksInstallation> link_;
  std::unique_ptr<WindowsHooksInstallation> windows_;
  std::unique_ptr<LinkActionsInstallation> actions_;
};

}  // namespace kestrane
