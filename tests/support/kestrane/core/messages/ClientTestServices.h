#pragma once
// Test set-up for headless client code: fakes for every platform service and for the game
// link's hooks, fresh client flags, and everything put back afterwards.
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/ClientFlags.h"
#include "kestrane/core/LinkHooks.h"
#include "kestrane/platform/FakeClock.h"
#include "kestrane/platform/ScriptedMessageBoxes.h"
#include "kestrane/platform/Services.h"

namespace kestrane::test {

// Records what the core asks of the game link, in order, as readable events:
// "pump off", "pump on", "quit", "[key] text" (+ "\n" with a line end).
class RecordingLinkHooks : public LinkHooks {
 public:
  std::vector<std::string> events;
  std::vector<std::string> streamWindows;  // keys of the stream windows that exist

  void setPumpEnabled(bool enabled) override { events.push_back(enabled ? "pump on" : "pump off"); }
  void quit(bool echo) override { events.push_back(echo ? "quit echo" : "quit"); }
  bool hasStreamWindow(std::string_view key) override {
    for (auto& k : streamWindows) {
      if (k == key) return true;
    }
    return false;
  }
  void appendTextToWindow(std::string_view text, std::string_view key, bool lineEnd) override {
    events.push_back("[" + std::string(key) + "] " + std::string(text) + (lineEnd ? "\n" : ""));
  }
};

class ClientTestServices {
 public:
  ClientTestServices()
      : boxes(std::make_shared<platform::ScriptedMessageBoxes>()),
        debug(std::make_shared<platform::RecordingDebugOutput>()),
        clock(std::make_shared<platform::FakeClock>()),
        process(std::make_shared<platform::RecordingProcessControl>()),
        link(std::make_shared<RecordingLinkHooks>()),
        savedFlags_(clientFlags()) {
    auto& s = platform::Services::instance();
    s.install(std::shared_ptr<platform::MessageBoxService>(boxes));
    s.install(std::shared_ptr<platform::DebugOutput>(debug));
    s.installClockAndTimers(clock);
    s.install(std::shared_ptr<platform::ProcessControl>(process));
    savedLink_ = installLinkHooks(link);
    clientFlags() = ClientFlags{};
  }
  ~ClientTestServices() {
    installLinkHooks(savedLink_);
    clientFlags() = savedFlags_;
  }
  ClientTestServices(const ClientTestServices&) = delete;
  ClientTestServices& operator=(const ClientTestServices&) = delete;

  std::shared_ptr<platform::ScriptedMessageBoxes> boxes;
  std::shared_ptr<platform::RecordingDebugOutput> debug;
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::RecordingProcessControl> process;
  std::shared_ptr<RecordingLinkHooks> link;

 private:
  platform::ServicesScope scope_;
  ClientFlags savedFlags_;
  std::shared_ptr<LinkHooks> savedLink_;
};

}  // namespace kestrane::test
