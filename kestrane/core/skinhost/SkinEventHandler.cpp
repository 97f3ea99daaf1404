/*
 * Records a registration in two places: the handler's own set, and the shared registry, which
 * names one handler per element and alone decides what handlerOf returns. An element may sit in
 * several sets, but only its registry entry brings it events. The registry can be null, and the
 * functions here that need it check for that first.
 */
#include "kestrane/core/skinhost/SkinEventHandler.h"

namespace kestrane {
namespace {

// Removes the registry entry of element only while it names handler, so that a second handler
// holding the same element never cuts the first one off its events.
void unregister(const SkinElement* element, const SkinEventHandler* handler) {
  SkinEventRegistry* registry = skinEventRegistry();
  if (!registry) return;
  auto& handlers = registry->handlers();
  auto it = handlers.find(element);
  if (it != handlers.end() && it->second == handler) handlers.erase(it);
}

}  // namespace

SkinEventHandler::~SkinEventHandler() {
  // The set dies with the handler, so only registry entries need removing; the elements serve as
  // keys and are not read.
  for (SkinElement* element : elements_) unregister(element, this);
}

int SkinEventHandler::onClick(SkinElement*) { return 0; }
int SkinEventHandler::onDoubleClick(SkinElement*) { return 0; }
int SkinEventHandler::onMouseDown(SkinElement*, int, int, int) { return 0; }
int SkinEventHandler::onMouseUp(SkinElement*, int, int, int) { return 0; }
int SkinEventHandler::onPressedMove(SkinElement*, int, int) { return 0; }
int SkinEventHandler::onPressLost(SkinElement*) { return 0; }
int SkinEventHandler::onScroll(SkinElement*, skin::ScrollCode, int) { return 0; }

void SkinEventHandler::addElement(SkinElement* element) {
  if (!element) return;
  // If A and then B add the same element, the registry keeps A; once A removes it, B gets no
  // events from it until it adds the element again.
  if (SkinEventRegistry* registry = skinEventRegistry()) registry->handlers().try_emplace(element, this);
  elements_.insert(element);
}

void SkinEventHandler::removeElement(SkinElement* element) {
  unregister(element, this);
  elements_.erase(element);
}

void SkinEventHandler::removeAllElements() {
  // removeElement changes the set: walk a copy.
  for (SkinElement* element : std::unordered_set<SkinElement*>(elements_)) removeElement(element);
}

void SkinEventHandler::releaseAll() {
  SkinEventRegistry* registry = skinEventRegistry();
  if (!registry) return;
  auto& handlers = registry->handlers();
  // The sets are edited directly, because removeElement would erase from the registry while this
  // loop walks it.
  for (auto& [element, handler] : handlers) handler->elements_.erase(const_cast<SkinElement*>(element));
  handlers.clear();
}

void SkinEventHandler::elementGone(SkinElement* element) {
  SkinEventRegistry* registry = skinEventRegistry();
  if (!registry) return;
  auto& handlers = registry->handlers();
  auto it = handlers.find(element);
  if (it == handlers.end()) return;
  // The handler is reached through the entry, so its set is edited before the entry is erased.
  it->second->elements_.erase(element);
  handlers.erase(it);
}

SkinEventHandler* handlerOf(const SkinElement* element) {
  SkinEventRegistry* registry = skinEventRegistry();
  if (!element || !registry) return nullptr;
  auto& handlers = registry->handlers();
  auto it = handlers.find(element);
  return it == handlers.end() ? nullptr : it->second;
}

}  // namespace kestrane
