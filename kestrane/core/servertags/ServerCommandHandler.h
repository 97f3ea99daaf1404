#pragma once
#include <string>

namespace kestrane {

class TeskDomNode;

// Base of every server tag handler. Constructing one registers it under its tag, exactly as
// written; destroying it takes the registration back (only while it is still the registered one).
class ServerCommandHandler {
 public:
  explicit ServerCommandHandler(std::string tag);
  virtual ~ServerCommandHandler();

  ServerCommandHandler(const ServerCommandHandler&) = delete;
  ServerCommandHandler& operator=(const ServerCommandHandler&) = delete;

  // Handles one element of a server line (root is the line's root). Returns the node to put into
  // the current paragraph, or null when the element produced nothing for the text flow.
  virtual TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) = 0;

  const std::string& tag() const { return tag_; }

 private:
  std::string tag_;
};

}  // namespace kestrane
