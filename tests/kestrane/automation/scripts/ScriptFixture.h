#pragma once
// Scripts on a test bench: fake clock and timers, a fresh settings store and script runtime, the
// lines scripts send and the messages they show recorded. Lines a script sends through the
// user's road take the real road of the server connection (a script prefix starts the named
// script).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/automation/scripts/Script.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptLink.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/StreamOutput.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/link/server/ServerLineCapture.h"

namespace kestrane::test {

// Every command the scripts send, as its text. Lines of the user's road take the server
// connection's road and are read back from its lines.
class RecordingScriptLink : public ScriptLink {
 public:
  void sendCommand(const std::string& text, bool, bool) override { sent.push_back(text); }
  void sendUserCommand(const std::string& text, bool echo, bool scriptPrefix) override {
    ScriptLink::sendUserCommand(text, echo, scriptPrefix);
    for (std::string line : server.take()) {
      if (line.rfind("<c>", 0) == 0) line.erase(0, 3);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      sent.push_back(line);
    }
  }
  bool promptShown() const override { return prompt; }

  std::vector<std::string> sent;
  bool prompt = false;
  ServerLineCapture server;
};

// What the main window is shown: each paragraph or text as its plain text.
class RecordingOutput : public StreamOutput {
 public:
  std::string currentWindowKey() const override { return window; }
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool) override {
    shown.push_back(paragraph->getInnerText());
  }
  void appendTextToWindow(std::string_view text, std::string_view key, bool) override {
    shown.push_back(key == "smain" ? std::string(text) : "[" + std::string(key) + "] " + std::string(text));
  }
  void flushDeferredText() override {}

  std::string window = "smain";
  std::vector<std::string> shown;
};

// The user's road runs the named script and keeps the lines it would record.
class ScriptRoadHooks : public AutomationHooks {
 public:
  void recordCommand(const std::string& line) override { recorded.push_back(line); }
  void runNamedScript(const std::string& nameAndArguments) override { Script::runNamed(nameAndArguments); }

  std::vector<std::string> recorded;
};

// Counts the settings' applies: each tells every setting user.
class CountedApplies : public SettingUser {
 public:
  explicit CountedApplies(int& applies) : applies_(applies) {}
  void settingsChanged(std::uint32_t /*flags*/) override { ++applies_; }

 private:
  int& applies_;
};

class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture()
      : link(std::make_shared<RecordingScriptLink>()),
        output(std::make_shared<RecordingOutput>()),
        road(std::make_shared<ScriptRoadHooks>()),
        linkInstallation_(link),
        outputInstallation_(output),
        roadInstallation_(road),
        appliesCounter_(applies) {}

  ~ScriptFixture() override { Settings::destroyInstance(); }

  // Runs a script text (lines separated by "\n", as "\r\n" inside); the interpreter, or null
  // once it has been deleted.
  ScriptInterpreter* run(const std::string& text, const std::string& arguments = "", const std::string& name = "t") {
    std::string lines;
    for (char c : text) {
      if (c == '\n') lines += '\r';
      lines += c;
    }
    return ScriptInterpreter::start(name, lines, arguments);
  }

  // A plain-text script in the settings' "scripts" section.
  void store(const std::string& name, const std::string& text) {
    auto element = TeskDomNode::createElement("s");
    element->setAttribute("name", name);
    element->setAttribute("comment", "");
    std::string lines;
    for (char c : text) {
      if (c == '\n') lines += '\r';
      lines += c;
    }
    element->appendChild(TeskDomNode::createText(lines));
    Settings::instance()->addToSection("scripts", std::move(element));
  }

  // Server events: "> text" a line of game text, "prompt", "nav", "round N" (round time),
  // "+N" N milliseconds pass.
  void serve(const std::vector<std::string>& events) {
    for (const std::string& e : events) {
      if (e.rfind("> ", 0) == 0)
        ScriptInterpreter::onIncomingText(e.substr(2));
      else if (e == "prompt")
        ScriptInterpreter::onPrompt();
      else if (e == "nav")
        ScriptInterpreter::onNav();
      else if (e.rfind("round ", 0) == 0)
        ScriptInterpreter::onRoundTime(std::stoi(e.substr(6)));
      else if (e.rfind("+", 0) == 0)
        services.clock->advance(std::stoll(e.substr(1)));
      else
        ADD_FAILURE() << "unknown event " << e;
    }
  }

  // What was shown, without the banner every start shows while debug is on.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const std::string& s : output->shown) {
      if (s.rfind("[Script ", 0) != 0) out.push_back(s);
    }
    return out;
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : services.boxes->shown()) texts.push_back(box.request.text);
    return texts;
  }

  // The children of a settings section as markup.
  static std::string section(const std::string& name) {
    const TeskDomNode* s = Settings::instance()->findSection(name);
    std::string out;
    if (s != nullptr) s->serializeContent(out);
    return out;
  }

  ScriptRuntime& runtime() { return ScriptRuntime::instance(); }

  ClientTestServices services;
  std::shared_ptr<RecordingScriptLink> link;
  std::shared_ptr<RecordingOutput> output;
  std::shared_ptr<ScriptRoadHooks> road;
  int applies = 0;  // how often the settings were applied (each clears the highlights)

 private:
  ScriptLinkInstallation linkInstallation_;
  StreamOutputInstallation outputInstallation_;
  AutomationHooksInstallation roadInstallation_;
  CountedApplies appliesCounter_;
  // Last, so that its interpreters (and their timers) go first.
  ScriptRuntimeInstallation runtimeInstallation_;
};

}  // namespace kestrane::test
