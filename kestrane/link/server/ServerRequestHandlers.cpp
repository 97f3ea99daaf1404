// Tags that ask something of the client as a whole: "app" (the window title and the character's
// name), "popup" (a message box, possibly the end of the session), "getSkinVersion" (a reply with
// the skin's version) and "nomenu" (the menu a link waited for will not come).
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

class AppHandler : public ServerCommandHandler {
 public:
  AppHandler() : ServerCommandHandler("app") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    if (auto title = element->queryAttribute("title")) clientHooks().setMainWindowTitle(*title);
    // Kept as the character's name: the window log's default file name.
    if (auto name = element->queryAttribute("char")) ServerInterface::instance().setCharacterName(*name);
    return nullptr;
  }
};

class PopupHandler : public ServerCommandHandler {
 public:
  PopupHandler() : ServerCommandHandler("popup") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    const std::string text = element->getAttribute("message");
    if (!element->queryAttribute("fatal")) {
      showPopupMessage(text, "Message from Server");
      return nullptr;
    }
    // The server ends the session: the player reads why in the main window and in a box.
    showMainWindowNotice(text);
    ServerInterface::instance().quit(true);
    showMessage("Message from Server", text);
    return nullptr;
  }
};

class SkinVersionHandler : public ServerCommandHandler {
 public:
  SkinVersionHandler() : ServerCommandHandler("getSkinVersion") {}

  TeskDomNode* handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) override {
    std::string version = "missing";
    if (SkinForm* form = skinForm()) {
      if (SkinElement* object = form->findObject("skin_version", false)) version = object->getText();
    }
    ServerInterface::instance().sendOwedReply("_client skin version " + version, false);
    return nullptr;
  }
};

class NoMenuHandler : public ServerCommandHandler {
 public:
  NoMenuHandler() : ServerCommandHandler("nomenu") {}

  TeskDomNode* handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) override {
    commandListHooks().clearHoverLine();
    return nullptr;
  }
};

AppHandler appHandler;
PopupHandler popupHandler;
SkinVersionHandler skinVersionHandler;
NoMenuHandler noMenuHandler;

}  // namespace
}  // namespace kestrane
