/*
 * Keeps one shared_ptr slot per service in the single Services object and fills an empty slot the
 * first time its getter is called. Most getters go through installedOr, which falls back to a
 * headless or standard default. The user folders, process control and web page getters go through
 * realOr, which picks the real service or an aborting one by the standIns flag. Every install
 * overload goes through swapIn, which hands the former occupant back to the caller.
 * runAfterThisEvent is built on whichever timer service is current.
 */
#include "kestrane/platform/Services.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kestrane/platform/ConsoleMessageBoxes.h"

namespace kestrane::platform {
namespace {

// Read only while a realOr slot is empty, so it has to be set before the first use of those
// services: one already made stays in its slot.
std::atomic<bool> standIns{false};

// Being noreturn lets the overrides below with a return type end without a return statement.
// abort() does not unwind, so no catch block in a test can swallow the failure.
[[noreturn]] void missingStandIn(const char* service, const std::string& detail) {
  std::fprintf(stderr, "a test used the real %s without a stand-in installed (%s)\n", service, detail.c_str());
  std::abort();
}

// What a test program gets where it forgot a stand-in for a service that reaches the desktop.
class MissingWebPages : public WebPageService {
 public:
  bool open(const std::string& url, std::function<void()> /*noBrowser*/) override {
    missingStandIn("web page opener", url);
  }
};

// Derives from the real class, not the interface, so only exit and restart abort; whatever else
// that class implements is inherited unchanged.
class MissingProcessControl : public SystemProcessControl {
 public:
  void exit(int code) override { missingStandIn("process control", "exit " + std::to_string(code)); }
  bool restart() override { missingStandIn("process control", "restart"); }
};

class MissingUserFolders : public UserFolders {
 public:
  std::string configFolder() const override { missingStandIn("user folders", "the configuration folder"); }
  std::string dataFolder() const override { missingStandIn("user folders", "the data folder"); }
};

template <typename T>
std::shared_ptr<T> swapIn(std::shared_ptr<T>& slot, std::shared_ptr<T> service) {
  // Moving out leaves the slot null. If service is null too, the slot stays empty and the next
  // getter call makes a default again.
  std::shared_ptr<T> old = std::move(slot);
  slot = std::move(service);
  return old;
}

// The installed service, or the headless default, made when first asked for.
template <typename Default, typename T>
T& installedOr(std::shared_ptr<T>& slot) {
  // The default is stored in the slot like an installed service, so later calls give the same
  // object. The returned reference lasts only while something still owns that object; do not keep
  // it across an install or restore.
  if (!slot) slot = std::make_shared<Default>();
  return *slot;
}

// The real service, or in a test program that requires stand-ins the one that says it is missing.
template <typename Real, typename Missing, typename T>
T& realOr(std::shared_ptr<T>& slot) {
  if (!slot) {
    if (standIns.load())
      slot = std::make_shared<Missing>();
    else
      slot = std::make_shared<Real>();
  }
  return *slot;
}

}  // namespace

void Services::requireStandIns() { standIns.store(true); }

bool Services::standInsRequired() { return standIns.load(); }

Services& Services::instance() {
  static Services services;
  return services;
}

MessageBoxService& Services::messageBoxes() { return installedOr<ConsoleMessageBoxes>(set_.messageBoxes); }

DebugOutput& Services::debugOutput() { return installedOr<StderrDebugOutput>(set_.debugOutput); }

Clock& Services::clock() { return installedOr<SystemClock>(set_.clock); }

TimerService& Services::timers() { return installedOr<NoTimers>(set_.timers); }

UserFolders& Services::userFolders() { return realOr<XdgUserFolders, MissingUserFolders>(set_.userFolders); }

ProcessControl& Services::process() { return realOr<SystemProcessControl, MissingProcessControl>(set_.process); }

FontService& Services::fonts() { return installedOr<HeadlessFonts>(set_.fonts); }

FileDialogService& Services::fileDialogs() { return installedOr<NoFileDialogs>(set_.fileDialogs); }

ColorDialogService& Services::colorDialogs() { return installedOr<NoColorDialogs>(set_.colorDialogs); }

DownloadService& Services::downloads() { return installedOr<NoDownloads>(set_.downloads); }

WebPageService& Services::webPages() { return realOr<XdgWebPages, MissingWebPages>(set_.webPages); }

ClipboardService& Services::clipboard() { return installedOr<MemoryClipboard>(set_.clipboard); }

SoundService& Services::sounds() { return installedOr<NoSounds>(set_.sounds); }

// The caller owns the returned pointer; dropping it destroys the former service unless it is
// shared elsewhere. Passing it to install again puts that service back.
std::shared_ptr<MessageBoxService> Services::install(std::shared_ptr<MessageBoxService> s) {
  return swapIn(set_.messageBoxes, std::move(s));
}
std::shared_ptr<DebugOutput> Services::install(std::shared_ptr<DebugOutput> s) {
  return swapIn(set_.debugOutput, std::move(s));
}
std::shared_ptr<Clock> Services::install(std::shared_ptr<Clock> s) { return swapIn(set_.clock, std::move(s)); }
std::shared_ptr<TimerService> Services::install(std::shared_ptr<TimerService> s) {
  return swapIn(set_.timers, std::move(s));
}
std::shared_ptr<UserFolders> Services::install(std::shared_ptr<UserFolders> s) {
  return swapIn(set_.userFolders, std::move(s));
}
std::shared_ptr<ProcessControl> Services::install(std::shared_ptr<ProcessControl> s) {
  return swapIn(set_.process, std::move(s));
}
std::shared_ptr<FontService> Services::install(std::shared_ptr<FontService> s) {
  return swapIn(set_.fonts, std::move(s));
}
std::shared_ptr<FileDialogService> Services::install(std::shared_ptr<FileDialogService> s) {
  return swapIn(set_.fileDialogs, std::move(s));
}
std::shared_ptr<ColorDialogService> Services::install(std::shared_ptr<ColorDialogService> s) {
  return swapIn(set_.colorDialogs, std::move(s));
}
std::shared_ptr<DownloadService> Services::install(std::shared_ptr<DownloadService> s) {
  return swapIn(set_.downloads, std::move(s));
}
std::shared_ptr<WebPageService> Services::install(std::shared_ptr<WebPageService> s) {
  return swapIn(set_.webPages, std::move(s));
}
std::shared_ptr<ClipboardService> Services::install(std::shared_ptr<ClipboardService> s) {
  return swapIn(set_.clipboard, std::move(s));
}
std::shared_ptr<SoundService> Services::install(std::shared_ptr<SoundService> s) {
  return swapIn(set_.sounds, std::move(s));
}

void runAfterThisEvent(std::function<void()> task) {
  // The callback needs the timer's id, which is known only once startTimer has returned, so both
  // share this box. The callback must not run inside startTimer, where the box would still hold 0.
  auto id = std::make_shared<TimerService::TimerId>(0);
  *id = Services::instance().timers().startTimer(0, [id, task = std::move(task)] {
    // Stopped before the task runs: a task that opens a modal loop keeps events flowing, and a
    // timer still active could start it a second time.
    Services::instance().timers().stopTimer(*id);
    task();
  });
}

}  // namespace kestrane::platform
