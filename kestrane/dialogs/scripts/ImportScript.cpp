#include "kestrane/dialogs/scripts/ImportScript.h"

#include <memory>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/scripts/ScriptImport.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

void runImport(bool scriptFiles) {
  if (scriptFiles) {
    ScriptImport().run();
  } else if (MacroCommand* settingsImport = MacroCommand::find("importDialog")) {
    // The settings import is a dialog of its own, reached by its command.
    settingsImport->execute("");
  } else {
    debugMessage("no settings import to open", true);
  }
}

}  // namespace

bool ImportScript::show() {
  // The two radios are watched but take their clicks themselves.
  const bool shown = openPopup("ImportScriptDialog", "Select Type", false,
                               {{"Okay", [this] { okay(); }}, {"Cancel", closeDialog}}, "Cancel", "Okay");
  if (!shown) return false;
  popup_.watch(*this, "TidefallEscape");
  popup_.watch(*this, "Vantry");
  if (SkinElement* settings = popup_.form()->findChild("TidefallEscape", false)) settings->setChecked(true);
  return true;
}

void ImportScript::okay() {
  const SkinElement* scriptFiles = popup_.form()->findChild("Vantry", false);
  const bool importScripts = scriptFiles != nullptr && scriptFiles->isChecked();
  closeDialog();
  // The import's file dialog and boxes wait for the player in a loop of their own, which must not
  // run inside the click on a window that is going.
  platform::runAfterThisEvent([importScripts] { runImport(importScripts); });
}

}  // namespace kestrane
