#pragma once
#include <memory>
#include <string>

namespace kestrane {

class ElementMarkup;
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
  //
  // How nodes pass: the element is a child of root and belongs to the line, which deletes it
  // with the rest. A handler that only reads it needs nothing more; one that keeps it (or part
  // of it) beyond the call takes it with take(). The node it returns, the element itself or one
  // inside the line, moves into the paragraph. Whoever walks a line's children reads the next
  // sibling before calling handle, since the element may leave the line.
  virtual TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) = 0;
  // Whether handle only hands the element back, doing nothing else: a line of such tags alone
  // reads the same without its elements made one by one.
  virtual bool passesThrough() const { return false; }
  // Whether handle reads nothing of the line but the element (not root, not its siblings) and
  // gives back nothing for the paragraph: such an element can be handled from its own markup.
  virtual bool standsAlone() const { return false; }
  // Handles such an element from its markup. Unless a handler reads the markup itself (and its
  // handle calls this), the element is made a node of its own for handle.
  virtual void handleAlone(const ElementMarkup& element);

  // Takes the element out of its line: the handler keeps it from now on.
  static std::unique_ptr<TeskDomNode> take(TeskDomNode* element);

  const std::string& tag() const { return tag_; }

 private:
  std::string tag_;
};

}  // namespace kestrane
