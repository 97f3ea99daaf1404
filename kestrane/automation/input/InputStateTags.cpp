// The server's hold on the command line's mode: "pushInputState" (attribute "state": "chat" for
// chat mode, anything else command mode) and "popInputState".
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

class PushInputStateHandler : public ServerCommandHandler {
 public:
  PushInputStateHandler() : ServerCommandHandler("pushInputState") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode*) override {
    if (MainInput* input = MainInput::existing())
      input->pushInputState(element == nullptr || element->getAttribute("state") != "chat");
    return nullptr;
  }
};

class PopInputStateHandler : public ServerCommandHandler {
 public:
  PopInputStateHandler() : ServerCommandHandler("popInputState") {}
  TeskDomNode* handle(TeskDomNode*, TeskDomNode*) override {
    MainInput* input = MainInput::existing();
    if (input == nullptr || !input->inputModeLocked()) {
      ServerInterface::instance().reportError("popInputState without push");
      return nullptr;
    }
    input->popInputState();
    return nullptr;
  }
};

PushInputStateHandler pushInputStateHandler;
PopInputStateHandler popInputStateHandler;

}  // namespace
}  // namespace kestrane
