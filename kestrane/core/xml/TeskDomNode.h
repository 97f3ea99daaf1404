#pragma once
// The client's XML node. Markup is kept as written: an element stores its start tag and end tag
// as text, attributes are found by scanning the start tag when asked, and text stays escaped
// until it is read. Server lines, the settings tree, command lists, scripts and help pages are
// all trees of these nodes.
//
// Ownership: a parent owns its children; deleting a node unlinks it from its parent and deletes
// its subtree. A node outside any tree belongs to whoever holds it; create, clone, detach and
// replace hand such nodes over as unique_ptr.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrane {

// A start tag whose attributes cannot be read (a value without quotes, a name missing ...).
class AttributeSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TeskDomNode {
 public:
  // Elements nested deeper than this stop the parse with an error of their own: a hostile
  // line must not exhaust the stack.
  static constexpr int kMaxDepth = 500;
  // What getAttribute and queryAttribute give for a start tag they cannot read.
  static constexpr const char* kBadAttributeXml = "bad attribute XML";

  TeskDomNode() = default;
  virtual ~TeskDomNode();
  TeskDomNode(const TeskDomNode&) = delete;
  TeskDomNode& operator=(const TeskDomNode&) = delete;

  static std::unique_ptr<TeskDomNode> createElement(std::string_view name);
  static std::unique_ptr<TeskDomNode> createText(std::string_view text);

  // --- tree
  // These take the child from wherever it is (another tree, or the caller) into this one.
  TeskDomNode* appendChild(TeskDomNode* child);
  TeskDomNode* appendChild(std::unique_ptr<TeskDomNode> child) { return appendChild(child.release()); }
  // In front of reference when it is a child of this node, else at the end.
  TeskDomNode* insertBefore(TeskDomNode* child, TeskDomNode* reference);
  TeskDomNode* insertBefore(std::unique_ptr<TeskDomNode> child, TeskDomNode* reference) {
    return insertBefore(child.release(), reference);
  }
  // Puts newChild where oldChild is and hands oldChild back, unlinked; null when they are the
  // same node or oldChild is not a child of this node.
  std::unique_ptr<TeskDomNode> replaceChild(TeskDomNode* newChild, TeskDomNode* oldChild);
  void unlink();
  // Unlinks the node from its tree; the caller owns it. Null stays null.
  static std::unique_ptr<TeskDomNode> detach(TeskDomNode* node);
  void deleteChildren();
  std::unique_ptr<TeskDomNode> clone(bool deep) const;

  int childCount() const;
  TeskDomNode* findChild(std::string_view name) const;
  TeskDomNode* findChildByAttribute(std::string_view attribute, std::string_view value) const;
  // True when node is this node's parent, its parent's parent, and so on.
  bool isDescendantOf(const TeskDomNode* node) const;

  TeskDomNode* parent() const { return parent_; }
  TeskDomNode* firstChild() const { return firstChild_; }
  TeskDomNode* lastChild() const { return lastChild_; }
  TeskDomNode* nextSibling() const { return next_; }
  TeskDomNode* previousSibling() const { return previous_; }

  bool isElement() const { return !startTag_.empty(); }
  bool isText() const { return startTag_.empty() && !text_.empty(); }
  bool isRoot() const { return startTag_.empty() && text_.empty(); }

  // --- names and text
  const std::string& startTag() const { return startTag_; }
  const std::string& endTag() const { return endTag_; }
  // The text as stored (escaped).
  const std::string& rawText() const { return text_; }
  std::string getName() const;
  void makeContainer();
  void rebuildStartTag();
  void setText(std::string_view text);
  std::string getText(bool normalize = false) const;
  std::string getMarkup(bool normalize = false) const;
  // Start tag and end tag without what lies between.
  std::string getTagMarkup() const { return startTag_ + endTag_; }
  std::string getInnerText() const;
  std::string getUnescapedText() const;
  void serialize(std::string& out, bool normalize = false) const;
  void serializeContent(std::string& out, bool normalize = false) const;
  std::string prettyPrint() const;
  std::string ancestorStartTags() const;
  std::string ancestorEndTags() const;

  // --- attributes
  // A start tag that cannot be read shows the pop-up "bad XML: " + start tag and gives
  // "bad attribute XML" (found, for queryAttribute).
  std::string getAttribute(std::string_view name) const;
  std::optional<std::string> queryAttribute(std::string_view name) const;
  // These throw AttributeSyntaxError on a start tag they cannot read.
  void setAttribute(std::string_view name, std::string_view value);
  void removeAttribute(std::string_view name);
  void copyAttributes(TeskDomNode& target) const;
  bool findAttribute(std::string_view name, std::size_t& valueStart, std::size_t& valueLength) const;
  // The same read from a start tag's markup, with no node made for it.
  static std::optional<std::string> queryAttributeIn(std::string_view startTag, std::string_view name);
  // The same, seen in the start tag where the value holds no entity, else made in scratch.
  static std::optional<std::string_view> queryAttributeIn(std::string_view startTag, std::string_view name,
                                                          std::string& scratch);
  static bool findAttributeIn(std::string_view startTag, std::string_view name, std::size_t& valueStart,
                              std::size_t& valueLength);

  // --- entities
  static std::string escape(std::string_view text);
  static std::string unescape(std::string_view text);
  // The same, added to out.
  static void appendUnescaped(std::string_view text, std::string& out);

  // --- parsing
  // Parses the markup into children of this node; returns the error texts, empty when the
  // markup is well formed. Never throws.
  std::string parse(std::string_view text);

 private:
  struct AttributePosition {
    std::size_t nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
  };
  struct ParseState;

  static bool firstAttribute(std::string_view tag, AttributePosition& pos);
  static bool scanAttribute(std::string_view tag, AttributePosition& pos);
  void linkLast(TeskDomNode* child);
  std::size_t parseElement(std::string_view text, std::size_t position, ParseState& state);

  std::string startTag_;
  std::string text_;
  std::string endTag_;
  TeskDomNode* firstChild_ = nullptr;
  TeskDomNode* lastChild_ = nullptr;
  TeskDomNode* parent_ = nullptr;
  TeskDomNode* next_ = nullptr;
  TeskDomNode* previous_ = nullptr;
};

}  // namespace kestrane
