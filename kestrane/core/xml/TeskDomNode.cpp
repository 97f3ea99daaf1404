/*
 * Keeps a tree of markup nodes, parses text into it and writes it back. A node stores its start
 * tag, text and end tag as escaped strings; attributes have no storage of their own and are found
 * by scanning the start tag at each access. Setters escape and most getters unescape, so callers
 * deal in plain text. Parents own their children through a doubly linked sibling list, which the
 * tree methods keep consistent by unlinking a node before placing it. Parsing recurses once for
 * each open element and collects its errors in one string.
 */
#include "kestrane/core/xml/TeskDomNode.h"

#include <vector>

#include "kestrane/core/messages/Reports.h"

namespace kestrane {
namespace {

// The characters escape writes as entities.
bool isEscapedCharacter(char c) { return c == '&' || c == '<' || c == '>' || c == '"' || c == '\''; }

// An element whose end tag is not read yet carries this; no parsed end tag can equal it.
constexpr std::string_view kEndTagNotSet = ">not set<";

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The character of an entity name of the five, or 0.
char entityChar(std::string_view name) {
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  return 0;
}

// An element's name as its start tag spells it (escaped), as getName finds it.
std::string_view spelledElementName(const std::string& startTag) {
  // Text nodes and roots have an empty start tag, so their name is empty.
  if (startTag.size() < 2) return {};
  std::size_t end = 1;
  while (end < startTag.size() && startTag[end] != ' ' && startTag[end] != '/' && startTag[end] != '>') ++end;
  return std::string_view(startTag.data() + 1, end - 1);
}

bool endsElementName(char c) { return c == ' ' || c == '/' || c == '>'; }

}  // namespace

// One state is shared by the whole recursion of a parse, so depth and errors cover all levels.
struct TeskDomNode::ParseState {
  std::string errors;
  int depth = 0;
  bool tooDeep = false;

  // Messages are joined into one string, as in "error at offset 0: ... . error at offset 9: ...".
  void add(std::string_view message, std::size_t offset) {
    if (!errors.empty()) errors += ". ";
    errors += "error at offset ";
    errors += std::to_string(offset);
    errors += ": ";
    errors += message;
  }
};

// Unlinking comes first, so neither the parent nor a sibling keeps a pointer to the dying node.
// The whole subtree goes with it.
TeskDomNode::~TeskDomNode() {
  unlink();
  deleteChildren();
}

// A new element closes itself: the name "a" gives "<a/>" and an empty end tag, which appendChild
// later takes as the sign to make a pair of tags.
std::unique_ptr<TeskDomNode> TeskDomNode::createElement(std::string_view name) {
  auto node = std::make_unique<TeskDomNode>();
  const std::string escaped = escape(name);
  node->startTag_.reserve(escaped.size() + 3);
  node->startTag_ += '<';
  node->startTag_ += escaped;
  node->startTag_ += "/>";
  return node;
}

std::unique_ptr<TeskDomNode> TeskDomNode::createText(std::string_view text) {
  auto node = std::make_unique<TeskDomNode>();
  node->text_ = escape(text);
  return node;
}

// --- tree

void TeskDomNode::linkLast(TeskDomNode* child) {
  // Overwrites the child's old links without repairing its former neighbours, so the child must be
  // in no list by now.
  child->parent_ = this;
  child->previous_ = lastChild_;
  child->next_ = nullptr;
  if (lastChild_ != nullptr)
    lastChild_->next_ = child;
  else
    firstChild_ = child;
  lastChild_ = child;
}

// Takes ownership of child, which must come from new because deleteChildren deletes it. A refused
// child stays where it was and is returned all the same, so the result does not tell a refusal.
TeskDomNode* TeskDomNode::appendChild(TeskDomNode* child) {
  // A node cannot hold itself or one of its own ancestors.
  if (child == nullptr || child == this || isDescendantOf(child)) return child;
  if (endTag_.empty()) makeContainer();
  child->unlink();
  linkLast(child);
  return child;
}

TeskDomNode* TeskDomNode::insertBefore(TeskDomNode* child, TeskDomNode* reference) {
  if (child == nullptr || child == this || child == reference || isDescendantOf(child)) return child;
  if (endTag_.empty()) makeContainer();
  // This must come before reference->previous_ is read: if child stands right before reference,
  // that pointer would be child itself and the list would loop.
  child->unlink();
  // With no reference, or one that is not a child of this node, the child goes to the end.
  if (reference == nullptr || reference->parent_ != this) {
    linkLast(child);
    return child;
  }
  child->parent_ = this;
  child->next_ = reference;
  child->previous_ = reference->previous_;
  if (reference->previous_ != nullptr)
    reference->previous_->next_ = child;
  else
    firstChild_ = child;
  reference->previous_ = child;
  return child;
}

// On success this node owns newChild and the caller owns oldChild. Null means that nothing was
// changed and ownership stays as it was.
std::unique_ptr<TeskDomNode> TeskDomNode::replaceChild(TeskDomNode* newChild, TeskDomNode* oldChild) {
  if (newChild == nullptr || oldChild == nullptr || newChild == oldChild || oldChild->parent_ != this ||
      newChild == this || isDescendantOf(newChild)) {
    return nullptr;
  }
  // newChild may be a neighbour of oldChild, so it leaves the list before oldChild's links are
  // copied. Replacing B by C in A, B, C first leaves A, B, and C then takes B's place as the last
  // child.
  newChild->unlink();
  newChild->parent_ = this;
  newChild->previous_ = oldChild->previous_;
  newChild->next_ = oldChild->next_;
  if (oldChild->previous_ != nullptr)
    oldChild->previous_->next_ = newChild;
  else
    firstChild_ = newChild;
  if (oldChild->next_ != nullptr)
    oldChild->next_->previous_ = newChild;
  else
    lastChild_ = newChild;
  oldChild->parent_ = oldChild->previous_ = oldChild->next_ = nullptr;
  return std::unique_ptr<TeskDomNode>(oldChild);
}

// Ownership is not touched: whoever calls this must place the node again, hand it on or be
// deleting it. For a node in no list it changes nothing.
void TeskDomNode::unlink() {
  if (parent_ != nullptr) {
    if (parent_->firstChild_ == this) parent_->firstChild_ = next_;
    if (parent_->lastChild_ == this) parent_->lastChild_ = previous_;
  }
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
  parent_ = previous_ = next_ = nullptr;
}

std::unique_ptr<TeskDomNode> TeskDomNode::detach(TeskDomNode* node) {
  if (node == nullptr) return nullptr;
  node->unlink();
  return std::unique_ptr<TeskDomNode>(node);
}

// The loop ends because each child's destructor unlinks it, which moves firstChild_ on to the next
// sibling.
void TeskDomNode::deleteChildren() {
  while (firstChild_ != nullptr) delete firstChild_;
}

// The copy has no parent or siblings. A shallow copy of a container keeps its end tag, so
// "<a><b/></a>" gives "<a></a>".
std::unique_ptr<TeskDomNode> TeskDomNode::clone(bool deep) const {
  auto copy = std::make_unique<TeskDomNode>();
  copy->startTag_ = startTag_;
  copy->text_ = text_;
  copy->endTag_ = endTag_;
  if (deep) {
    // linkLast is enough here: the end tag is copied already, and a fresh clone is in no list.
    for (const TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) copy->linkLast(c->clone(true).release());
  }
  return copy;
}

int TeskDomNode::childCount() const {
  int n = 0;
  for (const TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) ++n;
  return n;
}

TeskDomNode* TeskDomNode::findChild(std::string_view name) const {
  // Settings look sections up by name all the time: names are compared where they stand, and
  // only an escaped one is copied to be read.
  for (TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) {
    if (!c->isElement()) continue;
    // Most names differ in their first character, which an entity cannot stand for.
    const std::string& tag = c->startTag_;
    if (!name.empty() && tag.size() >= 2 && tag[1] != name[0] && tag[1] != '&' && !endsElementName(tag[1])) continue;
    const std::string_view spelled = spelledElementName(c->startTag_);
    // An escaped name is compared in its plain form, so "<a&amp;b/>" is found as "a&b".
    if (spelled.find('&') == std::string_view::npos ? spelled == name : c->getName() == name) return c;
  }
  return nullptr;
}

// A missing attribute reads as empty, so an empty value also matches the first child that lacks
// the attribute, even a text node.
TeskDomNode* TeskDomNode::findChildByAttribute(std::string_view attribute, std::string_view value) const {
  for (TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) {
    if (c->getAttribute(attribute) == value) return c;
  }
  return nullptr;
}

// A node does not count as its own descendant, which is why callers test for that case separately.
bool TeskDomNode::isDescendantOf(const TeskDomNode* node) const {
  if (node == nullptr) return false;
  for (const TeskDomNode* p = parent_; p != nullptr; p = p->parent_) {
    if (p == node) return true;
  }
  return false;
}

// --- names and text

std::string TeskDomNode::getName() const {
  const std::string_view name = spelledElementName(startTag_);
  if (name.find('&') == std::string_view::npos) return std::string(name);
  return unescape(name);
}

void TeskDomNode::makeContainer() {
  // Text nodes and roots have no tags to turn into a pair.
  if (startTag_.empty()) return;
  // The slash of "/>" is the last of these characters only if no quote follows it. In <a b="x/y">
  // the last one is the quote, so the slash in the value stays; <a b="1"/> becomes <a b="1">.
  std::size_t last = startTag_.find_last_of("/\"'");
  if (last != std::string::npos && startTag_[last] == '/') startTag_.erase(last, 1);
  endTag_ = "</" + getName() + ">";
}

// Only the name survives: <a b="1"> with an end tag becomes <a>, and without one <a/>.
void TeskDomNode::rebuildStartTag() {
  if (startTag_.empty()) return;
  startTag_ = "<" + escape(getName()) + (endTag_.empty() ? "/>" : ">");
}

void TeskDomNode::setText(std::string_view text) { text_ = escape(text); }

// The content as markup, with child tags and entities left in; getInnerText gives the plain
// characters without tags.
std::string TeskDomNode::getText(bool normalize) const {
  std::string out;
  serializeContent(out, normalize);
  return out;
}

std::string TeskDomNode::getMarkup(bool normalize) const {
  std::string out;
  serialize(out, normalize);
  return out;
}

void TeskDomNode::serialize(std::string& out, bool normalize) const {
  out += startTag_;
  serializeContent(out, normalize);
  out += endTag_;
}

void TeskDomNode::serializeContent(std::string& out, bool normalize) const {
  // A node's own text takes precedence: while it is not empty, children are not written, though
  // they stay in the tree.
  if (!text_.empty()) {
    // Normalizing escapes stray characters without doubling existing entities: "a & b &lt;"
    // becomes "a &amp; b &lt;".
    out += normalize ? escape(unescape(text_)) : text_;
    return;
  }
  for (const TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) c->serialize(out, normalize);
}

std::string TeskDomNode::getInnerText() const {
  if (!text_.empty()) return unescape(text_);
  std::string out;
  for (const TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) out += c->getInnerText();
  return out;
}

// Reads this node's own text only; for an element whose text lies in child nodes the result is
// empty.
std::string TeskDomNode::getUnescapedText() const { return unescape(text_); }

// Only this node's tags and its direct children get lines of their own; everything deeper stays on
// the child's line.
std::string TeskDomNode::prettyPrint() const {
  std::string out = "\n\t" + startTag_;
  for (const TeskDomNode* c = firstChild_; c != nullptr; c = c->next_) {
    out += "\n\t\t";
    c->serialize(out, false);
  }
  if (!endTag_.empty()) out += "\n\t" + endTag_;
  return out;
}

std::string TeskDomNode::ancestorStartTags() const {
  std::vector<const TeskDomNode*> chain;
  // The topmost node is left out, as it has no parent. The walk runs from the inside out, so the
  // tags are written in reverse: a node inside b inside a gives "<a><b>".
  for (const TeskDomNode* p = parent_; p != nullptr && p->parent_ != nullptr; p = p->parent_) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += (*it)->startTag_;
  return out;
}

std::string TeskDomNode::ancestorEndTags() const {
  std::string out;
  // Walking outwards already gives the order end tags need, "</b></a>" for the same node.
  for (const TeskDomNode* p = parent_; p != nullptr && p->parent_ != nullptr; p = p->parent_) out += p->endTag_;
  return out;
}

// --- attributes

bool TeskDomNode::firstAttribute(std::string_view t, AttributePosition& pos) {
  // The attributes begin at the first blank; without one there are none.
  std::size_t blank = t.find(' ');
  if (blank == std::string_view::npos) return false;
  // The first scan starts just behind the blank.
  pos.valueEnd = blank - 1;
  return scanAttribute(t, pos);
}

// Finds the attribute behind the one in pos, and replaces pos. In <a b="1" c="2"> the first scan
// starts at 3 and finds the name at 3, the value at 6 and the closing quote at 7; the next starts
// at 9. The end positions lie one past the last character. False means no further "=", while
// malformed input throws AttributeSyntaxError.
bool TeskDomNode::scanAttribute(std::string_view t, AttributePosition& pos) {
  // Just behind the previous closing quote, and the blank expected there.
  const std::size_t scanStart = pos.valueEnd + 2;
  if (scanStart >= t.size()) return false;
  const std::size_t eq = t.find('=', scanStart);
  if (eq == std::string_view::npos) return false;

  std::size_t i = eq + 1;
  while (i < t.size() && isWhite(t[i])) ++i;
  if (i >= t.size()) throw AttributeSyntaxError("missing quote");
  const char quote = t[i];
  if (quote != '"' && quote != '\'') throw AttributeSyntaxError("Unexpected character parsing attribute");
  const std::size_t close = t.find(quote, i + 1);
  if (close == std::string_view::npos) throw AttributeSyntaxError("missing ending quote");

  // The name lies behind a blank at or after the character before the scan start.
  const auto low = static_cast<std::ptrdiff_t>(scanStart) - 1;
  // The positions are signed so that the backward scans can step below index 0 without wrapping.
  auto nameLast = static_cast<std::ptrdiff_t>(eq) - 1;
  while (nameLast >= low && isWhite(t[static_cast<std::size_t>(nameLast)])) --nameLast;
  if (nameLast < low) throw AttributeSyntaxError("missing attribute name");
  auto before = nameLast;
  while (before >= low && !isWhite(t[static_cast<std::size_t>(before)])) --before;
  // In <a b="1"c="2"> the second scan has low at the "c" itself, finds no blank there and throws.
  if (before < low) throw AttributeSyntaxError("missing space before attribute name");

  pos.nameStart = static_cast<std::size_t>(before + 1);
  pos.nameEnd = static_cast<std::size_t>(nameLast + 1);
  pos.valueStart = i + 1;
  pos.valueEnd = close;
  return true;
}

bool TeskDomNode::findAttribute(std::string_view name, std::size_t& valueStart, std::size_t& valueLength) const {
  return findAttributeIn(startTag_, name, valueStart, valueLength);
}

// The name is compared as spelled in the tag, with case, and the first of several equal names
// wins. The outputs are set only on true. A syntax error is thrown only if the scan reaches it
// before a match.
bool TeskDomNode::findAttributeIn(std::string_view startTag, std::string_view name, std::size_t& valueStart,
                                  std::size_t& valueLength) {
  AttributePosition pos;
  for (bool more = firstAttribute(startTag, pos); more; more = scanAttribute(startTag, pos)) {
    if (startTag.substr(pos.nameStart, pos.nameEnd - pos.nameStart) == name) {
      valueStart = pos.valueStart;
      valueLength = pos.valueEnd - pos.valueStart;
      return true;
    }
  }
  return false;
}

std::optional<std::string> TeskDomNode::queryAttribute(std::string_view name) const {
  return queryAttributeIn(startTag_, name);
}

std::optional<std::string> TeskDomNode::queryAttributeIn(std::string_view startTag, std::string_view name) {
  std::string scratch;
  const std::optional<std::string_view> value = queryAttributeIn(startTag, name, scratch);
  if (!value) return std::nullopt;
  // The view may point into scratch, which ends with this function, so the value is copied.
  return std::string(*value);
}

// The returned view points into startTag, or into scratch when the value holds an "&"; it lasts
// only while both stay unchanged. No attribute gives nullopt, a malformed tag a popup and
// kBadAttributeXml.
std::optional<std::string_view> TeskDomNode::queryAttributeIn(std::string_view startTag, std::string_view name,
                                                              std::string& scratch) {
  try {
    std::size_t start = 0, length = 0;
    if (!findAttributeIn(startTag, name, start, length)) return std::nullopt;
    const std::string_view value = startTag.substr(start, length);
    if (value.find('&') == std::string_view::npos) return value;
    scratch.clear();
    appendUnescaped(value, scratch);
    return std::string_view(scratch);
  } catch (const AttributeSyntaxError&) {
    reports().popup("bad XML: " + std::string(startTag), "Error");
    return std::string_view(kBadAttributeXml);
  }
}

// A missing attribute and an empty one look alike here; queryAttribute tells them apart.
std::string TeskDomNode::getAttribute(std::string_view name) const {
  return queryAttribute(name).value_or(std::string());
}

void TeskDomNode::setAttribute(std::string_view name, std::string_view value) {
  // Only an element has a start tag to carry attributes.
  if (startTag_.empty()) return;
  std::string escaped = escape(value);
  std::size_t start = 0, length = 0;
  if (findAttribute(name, start, length)) {
    // The quotes around the old value stay. Either kind fits, since escape turns both quote
    // characters into entities.
    startTag_.replace(start, length, escaped);
    return;
  }
  std::string attribute;
  attribute.reserve(name.size() + escaped.size() + 4);
  attribute += ' ';
  attribute += name;
  attribute += "=\"";
  attribute += escaped;
  attribute += '"';
  std::size_t at = startTag_.size();
  // The attribute goes in before the closing "/>" or ">": setting b to 1 turns <a/> into <a
  // b="1"/>.
  if (startTag_.ends_with("/>"))
    at -= 2;
  else if (startTag_.ends_with(">"))
    at -= 1;
  startTag_.insert(at, attribute);
}

void TeskDomNode::removeAttribute(std::string_view name) {
  AttributePosition pos;
  for (bool more = firstAttribute(startTag_, pos); more; more = scanAttribute(startTag_, pos)) {
    if (std::string_view(startTag_).substr(pos.nameStart, pos.nameEnd - pos.nameStart) == name) {
      // The blanks before the name go too, so the next attribute keeps its own: removing b from <a
      // b="1" c="2"> erases 2 to 7 and leaves <a c="2">.
      std::size_t from = pos.nameStart;
      while (from > 0 && startTag_[from - 1] == ' ') --from;
      startTag_.erase(from, pos.valueEnd + 1 - from);
      return;
    }
  }
}

// Attributes the target already has are overwritten, its others stay. Copying onto itself is ruled
// out because setAttribute would change the tag being scanned.
void TeskDomNode::copyAttributes(TeskDomNode& target) const {
  if (&target == this) return;
  AttributePosition pos;
  for (bool more = firstAttribute(startTag_, pos); more; more = scanAttribute(startTag_, pos)) {
    std::string_view tag(startTag_);
    target.setAttribute(unescape(tag.substr(pos.nameStart, pos.nameEnd - pos.nameStart)),
                        unescape(tag.substr(pos.valueStart, pos.valueEnd - pos.valueStart)));
  }
}

// --- entities

std::string TeskDomNode::escape(std::string_view text) {
  // Most names and texts hold nothing to escape: they are copied whole.
  std::size_t first = 0;
  while (first < text.size() && !isEscapedCharacter(text[first])) ++first;
  if (first == text.size()) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  out.append(text.substr(0, first));
  text.remove_prefix(first);
  // Each "&" is escaped, even one that begins an entity: "&lt;" becomes "&amp;lt;". Text that is
  // escaped already must not pass through here again.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string TeskDomNode::unescape(std::string_view text) {
  // Most text (an attribute's value above all) holds no entity: it is its own.
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  appendUnescaped(text, out);
  return out;
}

void TeskDomNode::appendUnescaped(std::string_view text, std::string& out) {
  std::size_t amp = text.find('&');
  out.reserve(out.size() + text.size());
  // Everything before i has been written to out or consumed as an entity.
  std::size_t i = 0;
  for (;; amp = text.find('&', i)) {
    if (amp == std::string_view::npos) break;
    // Only a ";" within the longest name ("quot", "apos") can end one of the five entities.
    // Any other "&" is copied and the scan goes on right behind it; when no ";" follows at all
    // the rest comes out unchanged either way.
    std::size_t semi = text.substr(0, amp + 6).find(';', amp + 1);
    // Names outside the five, numeric ones included, give 0 and stay as written: "&#65;" comes out
    // unchanged.
    char c = semi == std::string_view::npos ? 0 : entityChar(text.substr(amp + 1, semi - amp - 1));
    if (c != 0) {
      out.append(text.substr(i, amp - i));
      out += c;
      // Going on behind the ";" keeps the result from being decoded twice: "&amp;lt;" gives
      // "&lt;", not "<".
      i = semi + 1;
    } else {
      out.append(text.substr(i, amp + 1 - i));
      i = amp + 1;
    }
  }
  out.append(text.substr(i));
}

// --- parsing

std::string TeskDomNode::parse(std::string_view text) {
  ParseState state;
  std::size_t position = parseElement(text, 0, state);
  // A parse that was broken off returns npos, which is above every size, so it adds no second
  // error here.
  if (position < text.size()) state.add("Close without open", position);
  return std::move(state.errors);
}

// Reads this node's content up to its end tag and returns the offset behind that tag, the text's
// size at the end of input, or npos when the parse is broken off. For "<a>hi</a>" the root makes
// the child, whose own call adds the text "hi", takes "</a>" and returns 9, where the root's loop
// ends.
std::size_t TeskDomNode::parseElement(std::string_view text, std::size_t position, ParseState& state) {
  const std::size_t n = text.size();
  while (position < n) {
    const std::size_t lt = text.find('<', position);
    if (lt == std::string_view::npos) {
      auto* node = new TeskDomNode;
      // Parsed text is stored as it stands, since it is in escaped form already; createText has to
      // escape first.
      node->text_.assign(text.substr(position));
      linkLast(node);
      return n;
    }
    // White space between two tags becomes a text node as well.
    if (lt > position) {
      auto* node = new TeskDomNode;
      node->text_.assign(text.substr(position, lt - position));
      linkLast(node);
    }
    position = lt;
    // The first ">" ends the tag, even inside quotes, so a value has to carry it as "&gt;", the
    // way escape writes it.
    const std::size_t gt = text.find('>', lt);
    if (gt == std::string_view::npos) {
      state.add("No closing > for " + std::string(text.substr(lt, 30)), lt);
      return std::string_view::npos;
    }
    if (text[lt + 1] == '/') {
      endTag_.assign(text.substr(lt, gt - lt + 1));
      // Three characters go, the "</" and the ">": "</a>" leaves "a".
      std::string_view closed = std::string_view(endTag_).substr(2, endTag_.size() - 3);
      // A wrong end tag is reported but still closes this element, and the parent goes on behind
      // it.
      if (getName() != closed) state.add("Closing tag mismatch close=" + endTag_ + " open=" + startTag_, lt);
      return gt + 1;
    }
    auto* child = new TeskDomNode;
    child->startTag_.assign(text.substr(lt, gt - lt + 1));
    linkLast(child);
    position = gt + 1;
    // A self-closed element has no content to read, and its end tag stays empty.
    if (text[gt - 1] == '/') continue;
    // The limit bounds the recursion, and with it the stack that nested input can use. Self-closed
    // elements never get here, so they are still accepted at the deepest level.
    if (state.depth >= kMaxDepth) {
      state.tooDeep = true;
      state.add("Nesting deeper than " + std::to_string(kMaxDepth) + " levels at " + child->startTag_.substr(0, 30),
                lt);
      // npos is not below n, so the loop of every enclosing call ends as well.
      return std::string_view::npos;
    }
    child->endTag_.assign(kEndTagNotSet);
    ++state.depth;
    position = child->parseElement(text, position, state);
    --state.depth;
    // Once the depth stopped the parse, every open element lacks its end tag: one error says it.
    if (child->endTag_ == kEndTagNotSet && !state.tooDeep) {
      state.add("Ending tag not found for " + child->startTag_, gt + 1);
    }
  }
  return position;
}

}  // namespace kestrane
