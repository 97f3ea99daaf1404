#pragma once
// The handler of a tag of the text flow: the element itself goes into the paragraph, where the
// window renders it (links, commands, bold and presets here; the windows register the tags they
// resolve themselves).
#include <string>
#include <utility>

#include "kestrane/core/servertags/ServerCommandHandler.h"

namespace kestrane {

class PassThruHandler : public ServerCommandHandler {
 public:
  explicit PassThruHandler(std::string tag) : ServerCommandHandler(std::move(tag)) {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override { return element; }
  bool passesThrough() const override { return true; }
};

}  // namespace kestrane
