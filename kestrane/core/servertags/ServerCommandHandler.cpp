#include "kestrane/core/servertags/ServerCommandHandler.h"

#include <utility>

#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

ServerCommandHandler::ServerCommandHandler(std::string tag) : tag_(std::move(tag)) {
  ServerCommandRegistry::add(tag_, this);
}

ServerCommandHandler::~ServerCommandHandler() { ServerCommandRegistry::remove(tag_, this); }

std::unique_ptr<TeskDomNode> ServerCommandHandler::take(TeskDomNode* element) { return TeskDomNode::detach(element); }

}  // namespace kestrane
