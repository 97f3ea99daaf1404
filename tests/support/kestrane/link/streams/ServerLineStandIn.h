#pragma once
// Until the game link's own line walk is there: one markup line dispatched as the link does it.
// Each tag with a registered handler goes to that handler (what it returns joins the paragraph),
// everything else joins the pending paragraph, which is handed to the current output window
// before the tags that switch it and at the end of the line. A line of tags alone leaves no
// paragraph; a blank line is an empty one.
#include <memory>
#include <string_view>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/StreamOutput.h"

namespace kestrane::test {

// Returns the parser's errors (the line is dispatched as far as it was read either way).
inline std::string deliverServerLine(std::string_view markup, bool complete = true) {
  auto root = TeskDomNode::createElement("root");
  std::string errors = root->parse(markup);
  const bool blank = root->firstChild() == nullptr;
  auto pending = TeskDomNode::createElement("p");
  auto flush = [&] {
    if (pending->firstChild() == nullptr) return;
    streamOutput().appendParagraph(std::move(pending), true);
    pending = TeskDomNode::createElement("p");
  };
  for (TeskDomNode* child = root->firstChild(); child != nullptr;) {
    TeskDomNode* next = child->nextSibling();
    ServerCommandHandler* handler = child->isElement() ? ServerCommandRegistry::find(child->getName()) : nullptr;
    if (handler != nullptr) {
      const std::string name = child->getName();
      if (name == "pushStream" || name == "popStream") flush();
      if (TeskDomNode* node = handler->handle(child, root.get())) pending->appendChild(node);
    } else {
      pending->appendChild(child);
    }
    child = next;
  }
  if (pending->firstChild() != nullptr || blank) streamOutput().appendParagraph(std::move(pending), complete);
  return errors;
}

}  // namespace kestrane::test
