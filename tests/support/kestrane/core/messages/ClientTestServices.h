#pragma once
// The test sandbox of the client: fakes for every platform service and for the game link's hooks,
// fresh client flags, and at its end every piece of client-wide state torn down through the one
// SingletonList (the settings store, the client flags, the stream registry, the windows' state,
// the script values and runtime, the dialog manager, ...) before everything installed is put back.
#include <memory>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"
#include "support/kestrane/core/linkseam/RecordingLinkHooks.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/RecordingDebugOutput.h"
#include "support/kestrane/platform/RecordingProcessControl.h"
#include "support/kestrane/platform/RecordingSounds.h"
#include "support/kestrane/platform/RecordingWebPages.h"
#include "support/kestrane/platform/ScriptedMessageBoxes.h"
#include "support/kestrane/platform/TemporaryUserFolders.h"

namespace kestrane::test {

class ClientTestServices {
 public:
  ClientTestServices()
      : boxes(std::make_shared<platform::ScriptedMessageBoxes>()),
        debug(std::make_shared<platform::RecordingDebugOutput>()),
        clock(std::make_shared<platform::FakeClock>()),
        process(std::make_shared<platform::RecordingProcessControl>()),
        webPages(std::make_shared<platform::RecordingWebPages>()),
        sounds(std::make_shared<platform::RecordingSounds>()),
        folders(std::make_shared<platform::TemporaryUserFolders>()),
        link(std::make_shared<RecordingLinkHooks>()),
        linkInstallation_(link),
        textInstallation_(link) {
    auto& s = platform::Services::instance();
    s.install(std::shared_ptr<platform::MessageBoxService>(boxes));
    s.install(std::shared_ptr<platform::DebugOutput>(debug));
    s.installClockAndTimers(clock);
    s.install(std::shared_ptr<platform::ProcessControl>(process));
    s.install(std::shared_ptr<platform::WebPageService>(webPages));
    s.install(std::shared_ptr<platform::SoundService>(sounds));
    s.install(std::shared_ptr<platform::UserFolders>(folders));
    ClientFlags::destroyInstance();
  }
  ~ClientTestServices() { resetClientState(); }
  ClientTestServices(const ClientTestServices&) = delete;
  ClientTestServices& operator=(const ClientTestServices&) = delete;

  // Tears every piece of client-wide state down, as the sandbox does at its end; a fixture calls
  // it first when what it owns itself (a skin host, windows) must outlive that state. While the
  // fakes are still in place: instances stop their timers on the fake clock.
  void resetClientState() { SingletonList::destroyAll(); }

  std::shared_ptr<platform::ScriptedMessageBoxes> boxes;
  std::shared_ptr<platform::RecordingDebugOutput> debug;
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::RecordingProcessControl> process;
  std::shared_ptr<platform::RecordingWebPages> webPages;
  std::shared_ptr<platform::RecordingSounds> sounds;
  std::shared_ptr<platform::TemporaryUserFolders> folders;
  std::shared_ptr<RecordingLinkHooks> link;

 private:
  platform::ServicesScope scope_;
  LinkHooksInstallation linkInstallation_;
  StreamWindowTextInstallation textInstallation_;
};

}  // namespace kestrane::test
