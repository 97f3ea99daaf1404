// The macro commands that open the macros dialog ("{MacrosDialog}", bound to Alt-Ctrl-M by default).
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/macros/MacrosDialog.h"

namespace kestrane {
namespace {

class MacrosMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { MacrosDialog::instance(); }
};

MacrosMacro macrosDialogCommand("MacrosDialog");
MacrosMacro macrosCommand("Macros");

}  // namespace
}  // namespace kestrane
