#include "kestrane/automation/hooks/CommandInputInstallation.h"

#include <string>

#include "kestrane/automation/hooks/StreamCommandLineLinks.h"
#include "kestrane/automation/input/MainInput.h"

namespace kestrane {
namespace {

// The windows' requests for the command line's focus, and a text window's selection put into it.
class CommandLineInput : public CommandInputHooks {
 public:
  void focusCommandInput() override {
    if (MainInput* input = MainInput::existing()) input->ensureFocus(false);
  }
  void setInputFocusBlocked(bool blocked) override {
    if (MainInput* input = MainInput::existing()) input->setFocusBlocked(blocked);
  }
  void insertIntoCommandLine(const std::string& text) override {
    if (MainInput* input = MainInput::existing()) input->insertText(text);
  }
};

}  // namespace

CommandInputInstallation::CommandInputInstallation()
    : links_(std::make_shared<StreamCommandLineLinks>()), input_(std::make_shared<CommandLineInput>()) {}

CommandInputInstallation::~CommandInputInstallation() = default;

}  // namespace kestrane
