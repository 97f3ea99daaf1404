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

void HighlightSettings::clearHighlights() { table_.clear(); }

void HighlightSettings::addHighlight(const std::string& text, std::uint32_t flags,
                                     const std::optional<std::string>& color,
                                     const std::optional<std::string>& background,
                                     const std::optional<std::string>& sound) {
  table_.add(text, color, background, sound, flags);
}

AutomationInstallation::AutomationInstallation()
    : hooks_(std::make_shared<AutomationLinkHooks>()),
      installation_(hooks_),
      settingsInstallation_(std::make_shared<HighlightSettings>(hooks_->highlights())) {}

AutomationInstallation::~AutomationInstallation() = default;

}  // namespace kestrane
