/*
 * Keeps named, replaceable spots in paragraphs already shown. define registers a spot under its
 * id; a later "component" tag reaches it through find and replace, which rewrites the paragraph's
 * stored markup and marks the window as touched. The registry in StreamRegistry owns each
 * component, so a pointer from define or find holds only until the id is redefined, the paragraph
 * goes or clearAll runs.
 */
#include "kestrane/link/streams/Component.h"

#include <memory>
#include <unordered_map>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"

namespace kestrane {
namespace {

std::unordered_map<std::string, std::unique_ptr<Component>>& registry() {
  return StreamRegistry::instance().components;
}

bool isCompDef(const TeskDomNode& node) { return node.isElement() && node.getName() == "compDef"; }

// The index-th "compDef" below node in document order, counting down index.
TeskDomNode* nthDefinition(TeskDomNode& node, int& index) {
  // The whole recursion shares index, and a definition counts before those nested in it: with
  // index 1, the first match only lowers it to 0, and the next one, nested or not, is returned.
  for (TeskDomNode* c = node.firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isElement()) continue;
    if (isCompDef(*c) && index-- == 0) return c;
    if (TeskDomNode* found = nthDefinition(*c, index)) return found;
  }
  return nullptr;
}

TeskDomNode* definitionWithId(TeskDomNode& node, const std::string& id) {
  for (TeskDomNode* c = node.firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isElement()) continue;
    if (isCompDef(*c) && c->getAttribute("id") == id) return c;
    if (TeskDomNode* found = definitionWithId(*c, id)) return found;
  }
  return nullptr;
}

// The server's "component" tag: new content for the component of its id.
class ComponentCommand : public ServerCommandHandler {
 public:
  ComponentCommand() : ServerCommandHandler("component") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    if (element == nullptr) return nullptr;
    auto id = element->queryAttribute("id");
    if (!id) {
      ServerInterface::instance().reportError("missing id in " + element->getMarkup());
      return nullptr;
    }
    if (Component* component = Component::find(*id))
      component->replace(*element);
    else
      debugMessage("Component not found id=" + *id, true);
    return nullptr;
  }
};

ComponentCommand componentCommand;

}  // namespace

Component* Component::define(const std::string& id, int ordinal, const std::string& markup, Paragraph& paragraph,
                             ScrollTextWindow& window) {
  auto& all = registry();
  std::unique_ptr<Component> component(new Component(id, ordinal));
  component->attach(&paragraph, &window);
  if (auto old = all.find(id); old != all.end()) {
    debugMessage(markup + " replaces old definition", true);
    // The old one leaves its window's table as it goes.
    std::unique_ptr<Component> replaced = std::move(old->second);
    // emplace does not overwrite: with the old entry still there, the new component would be
    // destroyed and the returned pointer would dangle.
    all.erase(old);
  }
  Component* made = component.get();
  all.emplace(id, std::move(component));
  return made;
}

Component* Component::find(const std::string& id) {
  auto& all = registry();
  auto it = all.find(id);
  return it == all.end() ? nullptr : it->second.get();
}

std::size_t Component::count() { return registry().size(); }

void Component::clearAll() {
  // The components die with this local map at the end of the scope, when the registry no longer
  // lists them.
  auto all = std::move(registry());
  registry().clear();
}

Component::~Component() = default;

void Component::paragraphDeleted() {
  auto& all = registry();
  // The id may belong to a newer component by now, so the entry goes only if it holds this one.
  auto it = all.find(id_);
  // Erasing the entry destroys this component: nothing runs after it.
  if (it != all.end() && it->second.get() == this) all.erase(it);
}

void Component::replace(TeskDomNode& content) {
  ScrollTextWindow* w = window();
  Paragraph* p = paragraph();
  if (w == nullptr || p == nullptr) return;
  if (renderState().scanForUrls) scanForUrls(content);
  checkBoldBalance(content);
  const std::string text = w->highlightText(content);
  auto root = TeskDomNode::createElement("root");
  root->parse(p->markup());
  int index = ordinal_;
  TeskDomNode* definition = nthDefinition(*root, index);
  // Positions shift when an earlier definition's new content brings a "compDef" of its own; the id
  // then finds the right one. Position is tried first because an id can occur twice in a
  // paragraph, where the id search alone would stop at the first.
  if (definition == nullptr || definition->getAttribute("id") != id_) definition = definitionWithId(*root, id_);
  if (definition == nullptr) return;
  definition->deleteChildren();
  definition->parse(text);
  std::string markup;
  // Only the children are written, which keeps the temporary "root" out of the stored markup.
  root->serializeContent(markup);
  p->setMarkup(std::move(markup));
  renderState().touched.insert(w);
}

}  // namespace kestrane
