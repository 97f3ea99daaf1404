/*
 * Switches the active set of key macros and tells which one is active. The id is looked up in the
 * settings first, so an unknown one leaves the stored choice and the key map as they were. The
 * choice is stored before the command line reloads its keys, because loadMacros reads the active
 * set from the section itself.
 */
#include "kestrane/automation/input/MacroSets.h"

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane {

void selectMacroSet(const std::string& id) {
  if (id.empty()) {
    showPopupMessage("{macroSet} requires set id i.e. {macroSet}1", "Error");
    return;
  }
  Settings& settings = *Settings::instance();
  const TeskDomNode* set = settings.findEntry("macros", id);
  if (set == nullptr) {
    showPopupMessage("{macroSet}" + id + " not found", "Error");
    return;
  }
  // Copied: storing the choice may record or replace nodes.
  const std::string setId = set->getAttribute("id");
  const std::string name = set->getAttribute("name");
  settings.setAttribute("macros", "set", id);
  StreamOutput& out = streamOutput();
  out.appendTextToWindow("", "smain", true);
  out.appendTextToWindow("[Using macro set " + setId + " - " + name + "]", "smain", true);
  // existing() makes no command line: without one the choice is stored and no keys are loaded.
  if (MainInput* input = MainInput::existing()) input->loadMacros(settings.findSection("macros"));
  if (SkinForm* form = skinForm()) form->findElement("MacroSetSelection", true)->setText(name);
}

std::string getCurrentMacroSet() {
  const TeskDomNode* macros = Settings::instance()->findSection("macros");
  return macros != nullptr ? macros->getAttribute("set") : std::string();
}

}  // namespace kestrane
