#include "kestrane/automation/hooks/AutomationInstallation.h"

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"

namespace kestrane {

bool AutomationLinkHooks::applyHighlights(const std::string& line, HighlightResult& result) {
  highlights_.apply(line, result);
  return true;
}

void AutomationLinkHooks::onIncomingText(const std::string& line) { ScriptInterpreter::onIncomingText(line); }

void AutomationLinkHooks::onPrompt() { ScriptInterpreter::onPrompt(); }

void AutomationLinkHooks::recordCommand(const std::string& line) { ScriptRecording::instance().recordCommand(line); }

void AutomationLinkHooks::runNamedScript(const std::string& nameAndArguments) { Script::runNamed(nameAndArguments); }

void AutomationLinkHooks::leaveRestMode() {
  if (MainInput* input = MainInput::existing()) input->leaveRestMode();
}

void AutomationLinkHooks::pushInputState() {
  if (MainInput* input = MainInput::existing()) input->pushInputState(true);
}

void AutomationLinkHooks::popInputState() {
  if (MainInput* input = MainInput::existing()) input->popInputState();
}

AutomationInstallation::AutomationInstallation()
    : hooks_(std::make_shared<AutomationLinkHooks>()), installation_(hooks_) {
  SettingsHooks& settings = settingsHooks();
  previousClear_ = std::move(settings.clearHighlights);
  previousAdd_ = std::move(settings.addHighlight);
  HighlightTable* table = &hooks_->highlights();
  settings.clearHighlights = [table] { table->clear(); };
  settings.addHighlight =
      [table](const std::string& text, std::uint32_t flags, const std::optional<std::string>& colour,
              const std::optional<std::string>& background,
              const std::optional<std::string>& sound) { table->add(text, colour, background, sound, flags); };
}

AutomationInstallation::~AutomationInstallation() {
  SettingsHooks& settings = settingsHooks();
  settings.clearHighlights = std::move(previousClear_);
  settings.addHighlight = std::move(previousAdd_);
}

}  // namespace kestrane
