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

ImportScript* ImportScript::open() {
  if (ImportScript* open = existing()) return open;
  std::unique_ptr<ImportScript> made(new ImportScript());
  if (!made->show()) return nullptr;
  exchange(std::move(made));
  return existing();
}

void ImportScript::closeDialog() { destroyInstance(); }

ImportScript::ImportScript() = default;

bool ImportScript::show() {
  if (!popup_.open("ImportScriptDialog", "Select Type", false, this)) return false;
  for (const char* name : {"TidefallEscape", "Vantry", "Okay", "Cancel", "close"}) popup_.watch(*this, name);
  popup_.setKeyButtons(*this, "Cancel", "Okay");
  if (SkinElement* settings = popup_.form()->findChild("TidefallEscape", false)) settings->setChecked(true);
  return true;
}

ImportScript::~ImportScript() {
  removeAllElements();
  popup_.closeToMainWindow();
}

int ImportScript::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (name == "close" || name == "Cancel") {
    closeDialog();  // deletes this dialog
    return 1;
  }
  if (name != "Okay") return 0;
  const SkinElement* scriptFiles = popup_.form()->findChild("Vantry", false);
  const bool importScripts = scriptFiles != nullptr && scriptFiles->isChecked();
  closeDialog();  // deletes this dialog
  // The import's file dialog and boxes wait for the player in a loop of their own, which must not
  // run inside the click on a window that is going.
  platform::runAfterThisEvent([importScripts] { runImport(importScripts); });
  return 1;
}

void ImportScript::onPopupClose(skin::WindowId) { closeDialog(); }

}  // namespace kestrane
