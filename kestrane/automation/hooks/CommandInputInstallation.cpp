#include "kestrane/automation/hooks/CommandInputInstallation.h"

#include <string>

#include "kestrane/automation/hooks/StreamCommandLineLinks.h"
#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/link/commands/CommandsInstallation.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {
namespace {

// A text window's selection goes into the command line; the rest to the hooks installed before.
class CommandLineStreamHooks : public StreamHooks {
 public:
  explicit CommandLineStreamHooks(StreamHooks& next) : next_(next) {}
  void playSystemExclamation() override { next_.playSystemExclamation(); }
  void playWaveFile(const std::string& file) override { next_.playWaveFile(file); }
  void writeLog(const std::string& text) override { next_.writeLog(text); }
  void closeLog() override { next_.closeLog(); }
  void insertIntoCommandLine(const std::string& text) override {
    if (MainInput* input = MainInput::existing()) input->insertText(text);
  }
  void openSettingsDialog(ScrollTextWindow& window) override { next_.openSettingsDialog(window); }
  bool openFile(const std::string& path) override { return next_.openFile(path); }

 private:
  StreamHooks& next_;
};

// The windows' requests for the command line's focus; the rest to the hooks installed before.
class CommandInputWindowsHooks : public WindowsHooks {
 public:
  explicit CommandInputWindowsHooks(WindowsHooks& next) : next_(next) {}
  ContentWindow* activeTextWindow() override { return next_.activeTextWindow(); }
  void scrollStoryToEnd() override { next_.scrollStoryToEnd(); }
  void focusCommandInput() override {
    if (MainInput* input = MainInput::existing()) input->ensureFocus(false);
  }
  void setInputFocusBlocked(bool blocked) override {
    if (MainInput* input = MainInput::existing()) input->setFocusBlocked(blocked);
  }
  bool windowLogsWritten() override { return next_.windowLogsWritten(); }
  bool startLog() override { return next_.startLog(); }
  void applyInitialPlacement() override { next_.applyInitialPlacement(); }

 private:
  WindowsHooks& next_;
};

}  // namespace

// Each installation keeps what it replaced alive, so the references to the earlier hooks hold.
CommandInputInstallation::CommandInputInstallation()
    : links_(
          std::make_unique<CommandLineLinksInstallation>(std::make_shared<StreamCommandLineLinks>(commandLineLinks()))),
      streams_(std::make_unique<StreamHooksInstallation>(std::make_shared<CommandLineStreamHooks>(streamHooks()))),
      windows_(std::make_unique<WindowsHooksInstallation>(std::make_shared<CommandInputWindowsHooks>(windowsHooks()))),
      commands_(std::make_unique<CommandsInstallation>()) {}

CommandInputInstallation::~CommandInputInstallation() {
  commands_.reset();
  windows_.reset();
  streams_.reset();
  links_.reset();
}

}  // namespace kestrane
