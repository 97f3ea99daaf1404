// The macro command that opens the highlights dialog ("{HighlightsDialog}", bound to Alt-Ctrl-H by
// default).
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"

namespace kestrane {
namespace {

class HighlightsMacro : public MacroCommand {
 public:
  using MacroCommand::MacroCommand;
  void execute(std::string) override { HighlightsDialog::instance(); }
};

HighlightsMacro highlightsDialogCommand("HighlightsDialog");

}  // namespace
}  // namespace kestrane
