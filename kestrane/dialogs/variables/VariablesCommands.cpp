// The macro commands that open the variables dialog ("{VariablesDialog}", bound to Alt-V by default).
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/variables/VarDialog.h"

namespace kestrane {
namespace {

class VariablesMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { VarDialog::open(); }
};

VariablesMacro variablesDialogCommand("VariablesDialog");
VariablesMacro variablesCommand("Variables");

}  // namespace
}  // namespace kestrane
