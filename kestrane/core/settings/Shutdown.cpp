#include "kestrane/core/settings/Shutdown.h"

#include <exception>
#include <string>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void shutdownApplication(int status, bool exitNow) {
  auto& flags = clientFlags();
  if (flags.shuttingDown) return;
  flags.shuttingDown = true;
  LinkHooks& link = linkHooks();
  const bool connectionHeld = link.isConnected();
  // The records go before the "quit", while the server still listens.
  try {
    if (Settings::exists()) Settings::instance()->flushChanges();
  } catch (const std::exception& e) {
    debugMessage(std::string("settings flush failed: ") + e.what(), true);  // the client still ends
  }
  link.quit(!exitNow);
  // The synthesizer's thread goes quiet before anything else ends.
  platform::Services::instance().sounds().stopMusic();
  if (exitNow) {
    platform::Services::instance().process().exit(status);
    return;
  }
  clientHooks().closeMainWindow(connectionHeld);
}

}  // namespace kestrane
