#pragma once
// Test double for the game link as the program drives it: records the connection opened, the
// commands sent and the "quit"; connected from connect until the test (or a quit, when asked)
// says otherwise.
#include <string>
#include <vector>

#include "kestrane/app/ProgramHooks.h"

namespace kestrane::test {

class RecordingProgramLink : public ProgramLinkHooks {
 public:
  void startPumpTimer() override { ++pumpTimerStarts; }
  void connect(const std::string& spec) override {
    specs.push_back(spec);
    connected = true;
  }
  void sendCommand(const std::string& text, bool echo, bool activity) override {
    commands.push_back({text, echo, activity});
  }
  void quit(bool echo) override {
    quits.push_back(echo);
    if (closesOnQuit) connected = false;
  }
  void setPumpEnabled(bool enabled) override { pumpEnabled = enabled; }
  bool isConnected() const override { return connected; }
  void write(const std::string& text) override { written.push_back(text); }

  struct Command {
    std::string text;
    bool echo;
    bool activity;
  };
  std::vector<std::string> specs;
  std::vector<Command> commands;
  std::vector<bool> quits;
  std::vector<std::string> written;
  bool connected = false;
  bool closesOnQuit = false;
  bool pumpEnabled = true;
  int pumpTimerStarts = 0;
};

}  // namespace kestrane::test
