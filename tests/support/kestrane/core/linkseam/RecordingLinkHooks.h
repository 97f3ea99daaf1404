#pragma once
// Test double for the game link's hooks and the stream windows' text. Records what the core asks of the link, in order,
// as readable events: "pump off", "pump on", "quit", "send queued", "[key] text" (+ "\n" with a line end). Lines to the
// server go to the attached line writer, written as the connection writes them; without one there is no connection.
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/linkseam/ServerLineFormat.h"
#include "kestrane/core/linkseam/ServerLineWriter.h"

namespace kestrane::test {

class RecordingLinkHooks : public LinkHooks, public StreamWindowText {
 public:
  std::vector<std::string> events;
  std::vector<std::string> streamWindows;  // keys of the stream windows that exist
  ServerLineWriter* lineWriter = nullptr;
  std::string serverPrefix;  // the per-server settings folder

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

  void write(const std::string& text) override {
    if (lineWriter != nullptr) lineWriter->writeLine(text + "\n");
  }
  void sendCommand(const std::string& text, bool /*echo*/, bool /*activity*/) override {
    write(serverCommandLine(text));
  }
  void sendQueuedCommands() override { events.push_back("send queued"); }
  void reportError(const std::string& message) override { sendCommand(errorReportCommand(message), false, true); }
  bool isConnected() const override { return lineWriter != nullptr; }
  std::string perServerPrefix() const override { return serverPrefix; }
};

}  // namespace kestrane::test
