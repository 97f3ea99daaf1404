#pragma once
// The game link on a test bench: a fresh server connection whose lines are captured (it counts
// as connected), every platform service faked (boxes, debug lines, the clock and timers), the
// stream windows recorded, and what the link asks of automation and of the views around the
// text recorded in one event log. The core reaches the link through the link's own hooks, so
// boxes pause the pump as in the program. Debug lines are on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerClock.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/ServerLinkHooks.h"
#include "kestrane/link/server/StreamOutput.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/link/server/RecordingStreamOutput.h"
#include "support/kestrane/link/server/ServerLineCapture.h"

namespace kestrane::test {

using Lines = std::vector<std::string>;

class RecordingViewHooks : public ClientHooks, public CommandListHooks {
 public:
  explicit RecordingViewHooks(Lines& log) : log_(log) {}
  void setMainWindowTitle(const std::string& title) override { log_.push_back("title " + title); }
  void showPendingMenu() override { log_.push_back("pending menu"); }
  void clearHoverLine() override { log_.push_back("hover line cleared"); }

 private:
  Lines& log_;
};

class RecordingAutomationHooks : public AutomationHooks {
 public:
  explicit RecordingAutomationHooks(Lines& log) : log_(log) {}
  void onPrompt() override { log_.push_back("scripts hear the prompt"); }
  void recordCommand(const std::string& line) override { log_.push_back("record " + line); }
  void runNamedScript(const std::string& nameAndArguments) override { log_.push_back("run " + nameAndArguments); }
  void leaveRestMode() override { ++activity; }
  void pushInputState() override { log_.push_back("input state pushed"); }
  void popInputState() override { log_.push_back("input state popped"); }

  int activity = 0;

 private:
  Lines& log_;
};

// A handler for tests: does what its function says with the element.
class TestHandler : public ServerCommandHandler {
 public:
  using Action = std::function<TeskDomNode*(TeskDomNode* element, TeskDomNode* root)>;
  TestHandler(std::string tag, Action action) : ServerCommandHandler(std::move(tag)), action_(std::move(action)) {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override { return action_(element, root); }

 private:
  Action action_;
};

// Stand-ins of the stream tags (until the stream windows are there) under the tags given: the
// line's text so far goes to the window it was meant for, then the output moves to the window
// "s" + id, and back to "smain".
class StreamTagStandIns {
 public:
  StreamTagStandIns(RecordingStreamOutput& output, std::string pushTag, std::string popTag)
      : push_(std::move(pushTag),
              [&output](TeskDomNode* element, TeskDomNode*) {
                ServerInterface::instance().flushParagraph();
                output.window = "s" + element->getAttribute("id");
                return nullptr;
              }),
        pop_(std::move(popTag), [&output](TeskDomNode*, TeskDomNode*) {
          ServerInterface::instance().flushParagraph();
          output.window = "smain";
          return nullptr;
        }) {}

 private:
  TestHandler push_;
  TestHandler pop_;
};

// The core's notices and debug lines go to the recorded output, as the stream windows take them.
class OutputWindowText : public StreamWindowText {
 public:
  bool hasStreamWindow(std::string_view key) override { return streamOutput().hasWindow(key); }
  void appendTextToWindow(std::string_view text, std::string_view key, bool lineEnd) override {
    streamOutput().appendTextToWindow(text, key, lineEnd);
  }
};

class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture()
      : output(std::make_shared<RecordingStreamOutput>()),
        view(std::make_shared<RecordingViewHooks>(events)),
        automation(std::make_shared<RecordingAutomationHooks>(events)),
        outputInstallation_(output),
        viewInstallation_(view),
        menuInstallation_(view),
        automationInstallation_(automation) {
    clientFlags().debugOutput = true;
    ServerClock::instance().reset();
    // Pop-ups leave their notice in the main window only where a test gives it one.
    output->windowKeys.clear();
  }
  ~LinkFixture() override {
    ServerInterface::instance().reset();
    ServerClock::instance().reset();
    Settings::destroyInstance();
  }

  ServerInterface& server() { return ServerInterface::instance(); }

  // Bytes as the connection delivers them.
  void receive(const std::string& bytes) { server().dataReceived(bytes.data(), bytes.size()); }
  // Received markup lines (the game mode switch already made).
  void receiveMarkup(const std::string& bytes) {
    server().setMarkupMode(true);
    receive(bytes);
  }

  // The lines sent since the last call, without their line ends (the pacing run to its end).
  Lines sent() { return withoutLineEnds(lines.take()); }
  // Only the lines that have left so far.
  Lines sentSoFar() { return withoutLineEnds(lines.writtenWithoutPacing()); }

  // Titles and texts of the boxes shown since the last call; forgets them.
  Lines boxes() {
    Lines out;
    for (const auto& box : services.boxes->shown()) out.push_back(box.request.title + ": " + box.request.text);
    services.boxes->clear();
    return out;
  }
  static std::string popup(const std::string& text) {
    return "Error: " + text + "\r\n\r\nDo you want to see more popup messages this run?";
  }
  // Pump ticks (20 ms of fake time each, with the pump timer started) until the condition
  // holds, for real time at most; false when it never did.
  template <typename Condition>
  bool tickUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // sanitizer builds are slow
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      services.clock->advance(ServerInterface::kPumpMillis);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool debugSaid(const std::string& text) const { return services.debug->text().find(text) != std::string::npos; }
  Lines takeEvents() {
    Lines out;
    out.swap(events);
    return out;
  }

  ClientTestServices services;
  std::shared_ptr<RecordingStreamOutput> output;
  Lines events;  // what the link asked of automation and of the views, in order
  std::shared_ptr<RecordingViewHooks> view;
  std::shared_ptr<RecordingAutomationHooks> automation;
  ServerLineCapture lines;

 private:
  static Lines withoutLineEnds(const Lines& written) {
    Lines out;
    for (std::string line : written) {
      if (!line.empty() && line.back() == '\n') line.pop_back();
      out.push_back(line);
    }
    return out;
  }

  LinkHooksInstallation linkHooks_{std::make_shared<ServerLinkHooks>()};
  StreamOutputInstallation outputInstallation_;
  ClientHooksInstallation viewInstallation_;
  CommandListHooksInstallation menuInstallation_;
  StreamWindowTextInstallation textInstallation_{std::make_shared<OutputWindowText>()};
  AutomationHooksInstallation automationInstallation_;
};

}  // namespace kestrane::test
