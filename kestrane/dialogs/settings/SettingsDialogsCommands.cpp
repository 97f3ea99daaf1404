// The macro commands that open the export and import dialogs ("{ExportDialog}" and
// "{ImportDialog}", bound to Alt-Ctrl-E and Alt-Ctrl-I by default).
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/settings/ExportDialog.h"
#include "kestrane/dialogs/settings/ImportDialog.h"

namespace kestrane {
namespace {

class ExportDialogMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { ExportDialog::instance(); }
};

class ImportDialogMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { ImportDialog::instance(); }
};

ExportDialogMacro exportDialogCommand("exportDialog");
ImportDialogMacro importDialogCommand("importDialog");

}  // namespace
}  // namespace kestrane
