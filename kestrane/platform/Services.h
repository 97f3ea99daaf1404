#pragma once
// The registry of the active platform services. The program installs its real (wx) services at
// start-up, tests install fakes; a service nobody installed is a headless default made when it
// is first asked for. The registry itself is made on first use, never by a static initialiser.
#include <functional>
#include <memory>

#include "kestrane/platform/Clipboard.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/ColorDialogService.h"
#include "kestrane/platform/DebugOutput.h"
#include "kestrane/platform/DownloadService.h"
#include "kestrane/platform/FileDialogService.h"
#include "kestrane/platform/FontService.h"
#include "kestrane/platform/MessageBoxService.h"
#include "kestrane/platform/ProcessControl.h"
#include "kestrane/platform/SoundService.h"
#include "kestrane/platform/UserFolders.h"
#include "kestrane/platform/WebPages.h"

namespace kestrane::platform {

class Services {
 public:
  static Services& instance();

  // Test programs and fuzzers call this first: from then on a service that would reach the desktop
  // (open a web page, end or restart the process, the player's own folders) and was not stood in
  // for ends the program with a message when it is used, instead of doing it.
  static void requireStandIns();
  static bool standInsRequired();

  MessageBoxService& messageBoxes();
  DebugOutput& debugOutput();
  Clock& clock();
  TimerService& timers();
  UserFolders& userFolders();
  ProcessControl& process();
  FontService& fonts();
  FileDialogService& fileDialogs();
  ColorDialogService& colorDialogs();
  DownloadService& downloads();
  WebPageService& webPages();
  ClipboardService& clipboard();
  SoundService& sounds();

  // Each install returns the service it replaces (null for a default not yet made).
  std::shared_ptr<MessageBoxService> install(std::shared_ptr<MessageBoxService> service);
  std::shared_ptr<DebugOutput> install(std::shared_ptr<DebugOutput> service);
  std::shared_ptr<Clock> install(std::shared_ptr<Clock> service);
  std::shared_ptr<TimerService> install(std::shared_ptr<TimerService> service);
  std::shared_ptr<UserFolders> install(std::shared_ptr<UserFolders> service);
  std::shared_ptr<ProcessControl> install(std::shared_ptr<ProcessControl> service);
  std::shared_ptr<FontService> install(std::shared_ptr<FontService> service);
  std::shared_ptr<FileDialogService> install(std::shared_ptr<FileDialogService> service);
  std::shared_ptr<ColorDialogService> install(std::shared_ptr<ColorDialogService> service);
  std::shared_ptr<DownloadService> install(std::shared_ptr<DownloadService> service);
  std::shared_ptr<WebPageService> install(std::shared_ptr<WebPageService> service);
  std::shared_ptr<ClipboardService> install(std::shared_ptr<ClipboardService> service);
  std::shared_ptr<SoundService> install(std::shared_ptr<SoundService> service);

  // One object serving as both clock and timers (a FakeClock, the wx timers).
  template <typename T>
  void installClockAndTimers(const std::shared_ptr<T>& both) {
    install(std::shared_ptr<Clock>(both));
    install(std::shared_ptr<TimerService>(both));
  }

  // The whole set, to restore it later.
  struct Set {
    std::shared_ptr<MessageBoxService> messageBoxes;
    std::shared_ptr<DebugOutput> debugOutput;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<TimerService> timers;
    std::shared_ptr<UserFolders> userFolders;
    std::shared_ptr<ProcessControl> process;
    std::shared_ptr<FontService> fonts;
    std::shared_ptr<FileDialogService> fileDialogs;
    std::shared_ptr<ColorDialogService> colorDialogs;
    std::shared_ptr<DownloadService> downloads;
    std::shared_ptr<WebPageService> webPages;
    std::shared_ptr<ClipboardService> clipboard;
    std::shared_ptr<SoundService> sounds;
  };
  Set current() const { return set_; }
  void restore(Set set) { set_ = std::move(set); }

 private:
  Services() = default;
  Set set_;
};

// Installs services for a scope (a test) and puts the previous ones back at its end.
class ServicesScope {
 public:
  ServicesScope() : saved_(Services::instance().current()) {}
  ~ServicesScope() { Services::instance().restore(std::move(saved_)); }
  ServicesScope(const ServicesScope&) = delete;
  ServicesScope& operator=(const ServicesScope&) = delete;

 private:
  Services::Set saved_;
};

// Runs the task once from the event loop, after the event being handled: for work that must not
// run inside a handler of a window that is going, since a modal loop there (a file dialog, a
// message box) would delete the window under the handler.
void runAfterThisEvent(std::function<void()> task);

}  // namespace kestrane::platform
