// The named command that opens the command line's options dialog: what its "Settings..." runs (and
// "{CommandInputDialog}" in a macro).
#include <string>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/cmdinput/CommandInputDialog.h"

namespace kestrane {
namespace {

class CommandInputDialogMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { CommandInputDialog::instance(); }
};

CommandInputDialogMacro commandInputDialogCommand{std::string(kCommandInputDialogCommand)};

}  // namespace
}  // namespace kestrane
