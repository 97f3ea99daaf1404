#pragma once
// The command line, headless: the default skin's bottom bar on a faked window side, the settings
// store with its defaults applied (the first notification included), a fake window and a fake
// clock, the lines to the server captured, and what it asked of the stream windows, the scripts
// and the main window recorded. Debug lines are on; local echo is off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/RoundTimeBars.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/automation/variables/ScriptValues.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinHost.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/KeyNames.h"
#include "support/kestrane/automation/input/FakeCommandLineWindow.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/skinhost/FakeSkinWindows.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/ScriptedClipboard.h"

namespace kestrane::test {

// What the command line asked of the stream windows and the main window; the server clock is
// set by the test and runs on the fake clock.
class RecordingCommandLineLinks : public CommandLineLinks, public ClientHooks {
 public:
  explicit RecordingCommandLineLinks(platform::FakeClock& clock) : clock_(clock) {}
  void scrollAllStreamWindowsToEnd() override { events.push_back("scroll to end"); }
  void abortScriptCapture() override { events.push_back("abort capture"); }
  std::optional<std::string> streamSelectionText() override { return streamSelection; }
  void scrollActiveStreamWindow(int pages, int lines) override {
    events.push_back("scroll " + std::to_string(pages) + " " + std::to_string(lines));
  }
  void globalLayout() override { events.push_back("layout"); }
  std::int64_t serverTime() override {
    if (setAt_ < 0) return -1;
    return seconds_ + (clock_.tickMillis() - setAt_) / 1000;
  }
  std::int64_t msToNextServerSecond() override { return 1000 - (clock_.tickMillis() - setAt_) % 1000; }
  void setServerTime(std::int64_t seconds) {
    seconds_ = seconds;
    setAt_ = clock_.tickMillis();
  }

  std::vector<std::string> events;
  std::optional<std::string> streamSelection;

 private:
  platform::FakeClock& clock_;
  std::int64_t seconds_ = 0;
  std::int64_t setAt_ = -1;
};

// The texts shown in stream windows, as "[key] text".
class RecordingStreams : public StreamOutput {
 public:
  std::string currentWindowKey() const override { return "smain"; }
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool) override {
    shown.push_back("[smain] " + paragraph->getInnerText());
  }
  void appendTextToWindow(std::string_view text, std::string_view key, bool) override {
    shown.push_back("[" + std::string(key) + "] " + std::string(text));
  }
  void flushDeferredText() override {}
  std::vector<std::string> shown;
};

// The scripts the user's road started by name.
class RecordingScriptStarts : public AutomationHooks {
 public:
  void runNamedScript(const std::string& nameAndArguments) override { started.push_back(nameAndArguments); }
  std::vector<std::string> started;
};

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() : InputFixture(std::vector<std::string>{}) {}
  // On a copy of the default skin without the objects named (what they hold goes with them); the
  // copy and the user's folders are in a temporary folder of the test's own.
  explicit InputFixture(const std::vector<std::string>& missingObjects)
      : clipboard(std::make_shared<platform::ScriptedClipboard>()),
        links(std::make_shared<RecordingCommandLineLinks>(*services.clock)),
        streams(std::make_shared<RecordingStreams>()),
        scripts(std::make_shared<RecordingScriptStarts>()),
        windows(std::make_shared<FakeCommandLineWindows>()),
        linksInstallation_(links),
        dialogCommand_(links->events),
        layoutInstallation_(links),
        streamsInstallation_(streams),
        scriptsInstallation_(scripts),
        windowsInstallation_(windows) {
    std::string skin = std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn";
    if (!missingObjects.empty()) {
      folder_ =
          std::filesystem::temp_directory_path() / ("kestrane-input-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(folder_);
      platform::Services::instance().install(
          std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder_.string() + "/")));
      resetSettingsFolders();
      const std::string lacking = (folder_ / "lacking.skn").string();
      std::ofstream(lacking) << skinWithout(skin, missingObjects);
      std::filesystem::create_directory_symlink(std::filesystem::path(skin).parent_path() / "images",
                                                folder_ / "images");
      skin = lacking;
      // The player keeps that skin when the first report asks to revert it.
      services.boxes->answerNext(platform::BoxAnswer::No);
    }
    clientFlags().debugOutput = true;
    // Sent commands are not echoed: the stream windows show only what the command line says.
    clientFlags().localEcho = false;
    platform::Services::instance().install(std::shared_ptr<platform::ClipboardService>(clipboard));
    ServerInterface::instance().setLineWriter(&lines);
    Settings::instance();
    skinHost = std::make_unique<SkinHost>(&skinWindows, skinWindows);
    EXPECT_TRUE(skinHost->form().loadSkin(skin)) << skinHost->form().lastLoadError();
    skinHost->form().findClientArea(kMainWindow);
    bottomBar = skinHost->form().getElement(kBottomBarWindow, "BottomBar");
    MainInput::instance(bottomBar);
    window = windows->last;
    // The first notification: the mode goes to the server, the balloon's timer starts.
    Settings::instance()->apply(kSettingsAll);
    input().layout(bottomBar, 0, 0);
    window->runPosted();
  }

  ~InputFixture() override {
    MainInput::destroyInstance();
    Settings::destroyInstance();
    ServerInterface::instance().setLineWriter(nullptr);
    if (!folder_.empty()) {
      resetSettingsFolders();
      std::error_code ec;
      std::filesystem::remove_all(folder_, ec);
    }
  }

  // The skin file's text without the lines that name those objects; a line that opens an element
  // goes with the lines up to the one that closes it.
  static std::string skinWithout(const std::string& path, const std::vector<std::string>& names) {
    std::ifstream in(path);
    std::string out, line, closing;
    while (std::getline(in, line)) {
      if (!closing.empty()) {
        if (line.rfind(closing, 0) == 0) closing.clear();
        continue;
      }
      bool named = false;
      for (const std::string& name : names) named = named || line.find("name=\"" + name + "\"") != std::string::npos;
      if (!named) {
        out += line + "\n";
      } else if (line.size() < 2 || line.compare(line.size() - 2, 2, "/>") != 0) {
        closing = line.substr(0, line.find_first_not_of(' ')) + "</";
      }
    }
    return out;
  }

  static constexpr skin::WindowId kMainWindow = 0x10;
  static constexpr skin::WindowId kBottomBarWindow = 0x20;

  MainInput& input() { return MainInput::instance(); }
  TeskEdit& edit() { return input().edit(); }
  const std::string& line() { return edit().text(); }

  // The lines written to the server since the last call, without their "<c>" and line feed
  // (other lines as written). The link paces what it sends: it has its ticks first.
  std::vector<std::string> sent() {
    for (int tick = 0; tick < 20; ++tick) ServerInterface::instance().pumpTick();
    std::vector<std::string> out;
    for (std::string l : lines.take()) {
      if (!l.empty() && l.back() == '\n') l.pop_back();
      out.push_back(l.rfind("<c>", 0) == 0 ? l.substr(3) : l);
    }
    return out;
  }

  // A key press as the window side reports it; true when it was consumed.
  static platform::KeyStroke stroke(int key, bool extended = false, bool alt = false, bool control = false,
                                    bool shift = false) {
    return {key, extended, alt, control, shift};
  }
  bool press(int key, bool extended = false, bool alt = false, bool control = false, bool shift = false) {
    return input().keyDown(stroke(key, extended, alt, control, shift));
  }
  // Typed characters, each after its key as the window side delivers them.
  void type(const std::string& text) {
    for (char c : text) input().charTyped(static_cast<unsigned char>(c));
  }
  // The line as the player left it, then Enter (its key, then its character).
  void enterLine(const std::string& text) {
    input().setLineText(text, -1);
    if (!press(platform::vk::kReturn)) input().charTyped('\r');
  }
  void setCommandMode(bool on) { bottomBar->findChild("CommandInputMode", true)->setChecked(on); }
  void setOption(const std::string& id, const char* checked) {
    TeskDomNode* o = Settings::instance()->findEntry("options", id);
    ASSERT_NE(o, nullptr);
    if (checked == nullptr)
      o->removeAttribute("checked");
    else
      o->setAttribute("checked", checked);
  }
  void defineVariable(const std::string& name, const std::string& value) {
    auto v = TeskDomNode::createElement("k");
    v->setAttribute("name", name);
    v->setAttribute("value", value);
    Settings::instance()->addToSection("vars", std::move(v));
  }
  // What the pop-up boxes add to every text.
  static std::string kMorePopups() { return "\r\n\r\nDo you want to see more popup messages this run?"; }
  std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : services.boxes->shown()) texts.push_back(box.request.text);
    services.boxes->clear();
    return texts;
  }
  bool debugSaid(const std::string& text) const { return services.debug->text().find(text) != std::string::npos; }

  ClientTestServices services;
  std::shared_ptr<platform::ScriptedClipboard> clipboard;
  std::shared_ptr<RecordingCommandLineLinks> links;
  std::shared_ptr<RecordingStreams> streams;
  std::shared_ptr<RecordingScriptStarts> scripts;
  std::shared_ptr<FakeCommandLineWindows> windows;
  RecordingServerLines lines;
  FakeSkinWindows skinWindows;
  std::unique_ptr<SkinHost> skinHost;
  SkinElement* bottomBar = nullptr;
  FakeCommandLineWindow* window = nullptr;

 private:
  CommandLineLinksInstallation linksInstallation_;
  // Where the real dialog is not linked in, its named command is this stand-in.
  class DialogCommand : public MacroCommand {
   public:
    explicit DialogCommand(std::vector<std::string>& events)
        : MacroCommand(std::string(kCommandInputDialogCommand)), events_(events) {}
    void execute(std::string) override { events_.push_back("command input dialog"); }

   private:
    std::vector<std::string>& events_;
  };
  DialogCommand dialogCommand_;
  ClientHooksInstallation layoutInstallation_;
  StreamOutputInstallation streamsInstallation_;
  AutomationHooksInstallation scriptsInstallation_;
  CommandLineWindowsInstallation windowsInstallation_;
  ScriptRuntimeInstallation runtimeInstallation_;
  std::filesystem::path folder_;  // of a test on a skin that lacks objects
};

}  // namespace kestrane::test
