/*
 * Ties a handler's registration to its lifetime and gives handlers of lone elements a small tree
 * to work on. The registry holds a plain pointer, taken back in the destructor.
 */
#include "kestrane/core/servertags/ServerCommandHandler.h"

#include <utility>

#include "kestrane/core/servertags/ElementMarkup.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

ServerCommandHandler::ServerCommandHandler(std::string tag) : tag_(std::move(tag)) {
  ServerCommandRegistry::add(tag_, this);
}

ServerCommandHandler::~ServerCommandHandler() { ServerCommandRegistry::remove(tag_, this); }

void ServerCommandHandler::handleAlone(const ElementMarkup& element) {
  const std::unique_ptr<TeskDomNode> root = TeskDomNode::createElement("input");
  root->parse(element.markup());
  // The returned node is ignored, and the scratch root deletes the element on return unless handle
  // called take().
  if (TeskDomNode* node = root->firstChild()) handle(node, root.get());
}

std::unique_ptr<TeskDomNode> ServerCommandHandler::take(TeskDomNode* element) { return TeskDomNode::detach(element); }

}  // namespace kestrane
