/*
 * Passes the link's calls on to the script, recording and command line code, and rebuilds the
 * highlight table from the settings. The hooks object owns that table: settingsChanged fills it
 * through a reference, and applyHighlights reads it for each line. Calls meant for the command
 * line look up the existing MainInput and do nothing when there is none.
 */
#include "kestrane/automation/hooks/AutomationInstallation.h"

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

bool AutomationLinkHooks::applyHighlights(std::string_view line, HighlightResult& result) {
  // An empty table marks nothing up: the caller shows the line as it is, without the pass's copies.
  if (highlights_.size() == 0) return false;
  highlights_.apply(line, result);
  return true;
}

void AutomationLinkHooks::onIncomingText(std::string_view line) { ScriptInterpreter::onIncomingText(line); }

bool AutomationLinkHooks::readsIncomingText() const { return !ScriptRuntime::instance().empty(); }

void AutomationLinkHooks::onPrompt() { ScriptInterpreter::onPrompt(); }

void AutomationLinkHooks::recordCommand(const std::string& line) { ScriptRecording::instance().recordCommand(line); }

void AutomationLinkHooks::runNamedScript(const std::string& nameAndArguments) { Script::runNamed(nameAndArguments); }

void AutomationLinkHooks::leaveRestMode() {
  if (MainInput* input = MainInput::existing()) input->leaveRestMode();
}

void AutomationLinkHooks::pushInputState() {
  // True holds the line in command mode; the "pushInputState" tag passes false for chat mode.
  if (MainInput* input = MainInput::existing()) input->pushInputState(true);
}

void AutomationLinkHooks::popInputState() {
  if (MainInput* input = MainInput::existing()) input->popInputState();
}

HighlightSettings::HighlightSettings(HighlightTable& table) : SettingUser(-20), table_(table) {}

void HighlightSettings::settingsChanged(std::uint32_t /*flags*/) {
  // Cleared before the settings are looked up, so entries never pile up over repeated changes, and
  // without settings the table stays empty.
  table_.clear();
  const Settings* settings = Settings::existing();
  if (settings == nullptr) return;
  // Each group's flags start at its base: + 1 whole line, + 2 match case, + 4 whole word.
  const std::pair<const char*, std::uint32_t> groups[] = {{"strings", 0}, {"names", 8}, {"ignores", 16}};
  for (const auto& [name, base] : groups) {
    const TeskDomNode* group = settings->findSection(name);
    if (group == nullptr) continue;
    for (const TeskDomNode* c = group->firstChild(); c != nullptr; c = c->nextSibling()) {
      if (!c->isElement()) continue;
      // The base keeps the groups apart: a "names" entry with line and word set to "y" gets 8 + 1
      // + 4 = 13.
      std::uint32_t f = base;
      if (c->getAttribute("line") == "y") f += 1;
      if (c->getAttribute("case") == "y") f += 2;
      if (c->getAttribute("word") == "y") f += 4;
      table_.add(TeskDomNode::escape(c->getAttribute("text")), c->queryAttribute("color"), c->queryAttribute("bgcolor"),
                 c->queryAttribute("sound"), f);
    }
  }
}

// settings_ keeps a reference to the table inside hooks_, so hooks_ must stay declared first: it
// is then built before settings_ and released after it.
AutomationInstallation::AutomationInstallation()
    : hooks_(std::make_shared<AutomationLinkHooks>()), installation_(hooks_), settings_(hooks_->highlights()) {}

AutomationInstallation::~AutomationInstallation() = default;

}  // namespace kestrane
