// The server's "nav" tag: the character moved to another room. Scripts waiting for a room
// change go on at the next prompt.
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"

namespace kestrane {
namespace {

class NavCommand : public ServerCommandHandler {
 public:
  NavCommand() : ServerCommandHandler("nav") {}
  TeskDomNode* handle(TeskDomNode*, TeskDomNode*) override {
    onNav();
    return nullptr;
  }
  static void onNav() { ScriptInterpreter::onNav(); }
};

NavCommand navCommand;

}  // namespace
}  // namespace kestrane
