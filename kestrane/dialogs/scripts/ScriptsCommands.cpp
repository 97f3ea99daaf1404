// The macro commands of the scripts: the dialog ("{ScriptsDialog}", "{Script}") and the import of
// another front end's script files ("{ImportVantryScripts}").
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/scripts/ScriptImport.h"
#include "kestrane/dialogs/scripts/ScriptsDialog.h"

namespace kestrane {
namespace {

class ScriptsMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { ScriptsDialog::instance(); }
};

class ImportVantryScripts : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { ScriptImport().run(); }
};

ScriptsMacro scriptsDialogCommand("ScriptsDialog");
ScriptsMacro scriptCommand("Script");
ImportVantryScripts importVantryScriptsCommand("ImportVantryScripts");

}  // namespace
}  // namespace kestrane
