#include "kestrane/automation/input/CompassCommand.h"

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/TextCase.h"

namespace kestrane {
namespace {

CompassCommand compassCommand;

// The exits' skin objects are registered once they are seen; a new skin brings new objects. A
// skin without an exit, or a direction the skin does not know, is no fault: looked up silently,
// it is skipped.
SkinElement* exitElement(SkinElement* parent, const std::string& direction, SkinEventHandler& handler) {
  SkinElement* exit = parent->findChild("Exit" + direction, false);
  if (exit != nullptr && exit->hasObject() && handlerOf(exit) != &handler) handler.addElement(exit);
  return exit;
}

}  // namespace

CompassCommand::CompassCommand() : ServerCommandHandler("compass") {}

std::string CompassCommand::normalizeDirection(std::string d) {
  if (d.empty()) return d;
  d[0] = platform::toUpperByte(d[0]);
  if (d.size() > 1 && (platform::toUpperByte(d[1]) == 'E' || platform::toUpperByte(d[1]) == 'W')) {
    d[1] = platform::toUpperByte(d[1]);
  } else {
    for (std::size_t i = 1; i < d.size(); ++i) d[i] = platform::toLowerByte(d[i]);
  }
  return d;
}

TeskDomNode* CompassCommand::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  MainInput* input = MainInput::existing();
  SkinElement* parent = input != nullptr ? input->parentElement() : nullptr;
  if (parent == nullptr || element == nullptr) return nullptr;
  for (const char* direction : kDirections) {
    if (SkinElement* exit = exitElement(parent, direction, *this)) exit->setVisible(false);
  }
  for (const TeskDomNode* c = element->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isElement()) continue;
    // A direction without a value names no exit.
    const std::string direction = normalizeDirection(c->getAttribute("value"));
    if (direction.empty()) continue;
    if (SkinElement* exit = exitElement(parent, direction, *this)) exit->setVisible(true);
  }
  return nullptr;
}

int CompassCommand::onClick(SkinElement* element) {
  const std::string name = element != nullptr ? element->getName() : std::string();
  if (MainInput* input = MainInput::existing(); input != nullptr && name.size() > 4) input->sendLine(name.substr(4));
  return 1;
}

}  // namespace kestrane
