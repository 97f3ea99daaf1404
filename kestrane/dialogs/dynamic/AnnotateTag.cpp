// The server's "annotate": the annotate effect on a control of an open server dialog, for the
// element's "seconds" (0 or none: the effect's default). A dialog or control that is not there
// is reported to the server.
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/AnnotateEffect.h"

namespace kestrane {
namespace {

class AnnotateCommand : public ServerCommandHandler {
 public:
  AnnotateCommand() : ServerCommandHandler("annotate") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    if (element == nullptr) return nullptr;
    const int seconds = stringToInt(element->getAttribute("seconds"));
    const std::string dialogId = element->getAttribute("dialog");
    const std::string controlId = element->getAttribute("control");
    if (dialogId.empty() || controlId.empty()) return nullptr;
    DynamicDialog* dialog = DynamicDialogManager::instance().findDialog(dialogId);
    if (dialog == nullptr) {
      ServerInterface::instance().reportError("Told to AnnotateWindow on a dynamic dialog that wasn't found " +
                                              element->getMarkup());
      return nullptr;
    }
    DynamicControl* control = dialog->findControl(controlId);
    if (control == nullptr) {
      ServerInterface::instance().reportError("Told to AnnotateWindow on a dynamic control that wasn't found " +
                                              element->getMarkup());
      return nullptr;
    }
    dialog->expose(100);
    AnnotateEffect::instance().start(control->window != 0 ? control->window : control->outerWindow(), std::nullopt,
                                     seconds);
    return nullptr;
  }
};

AnnotateCommand annotateCommand;

}  // namespace
}  // namespace kestrane
