// The server's "endSetup": from now on new resident windows keep the visibility their settings
// give them, the panel groups start at their tops, and the main window takes its saved place.
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/PanelGroup.h"

namespace kestrane {
namespace {

class EndSetupHandler : public ServerCommandHandler {
 public:
  EndSetupHandler() : ServerCommandHandler("endSetup") {}

  TeskDomNode* handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) override {
    ContentWindow::markSetupDone();
    for (PanelGroup* group : {PanelGroup::right(), PanelGroup::left()}) {
      if (group == nullptr) continue;
      group->setScrollPos(0);
      group->relayout();
    }
    clientHooks().applyInitialPlacement();
    return nullptr;
  }
};

EndSetupHandler endSetupHandler;

}  // namespace
}  // namespace kestrane
