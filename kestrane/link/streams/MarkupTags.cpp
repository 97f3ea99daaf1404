#include "kestrane/link/streams/MarkupTags.h"

#include <cstring>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/MarkupTagScanner.h"
#include "kestrane/link/server/PassThruHandler.h"

namespace kestrane {
namespace {

// The names, known here alone.
constexpr std::string_view kPushBold = "pushBold";            // bold from here on
constexpr std::string_view kPopBold = "popBold";              // one bold less
constexpr std::string_view kStyle = "style";                  // the style of the lines from here on
constexpr std::string_view kComponentDefinition = "compDef";  // a component that a later tag replaces
constexpr std::string_view kPicture = "resource";             // a picture below the paragraph

// The windows' own tags go into the paragraph as they are, for the windows to take out (a
// picture's tag is the media's, which says whether it shows).
PassThruHandler pushBoldTag{std::string(kPushBold)};
PassThruHandler popBoldTag{std::string(kPopBold)};
PassThruHandler styleTag{std::string(kStyle)};
PassThruHandler componentDefinitionTag{std::string(kComponentDefinition)};

// The "b" a bold push opens: written as a pair around what it takes, closed at once when it took
// nothing, as an empty element is written.
class OpenBold {
 public:
  explicit OpenBold(std::string& out) : out_(out) {}
  bool isOpen() const { return open_; }
  void open() {
    out_ += "<b>";
    open_ = true;
    contentFrom_ = out_.size();
  }
  void close() {
    if (out_.size() == contentFrom_) {
      out_.resize(contentFrom_ - 1);
      out_ += "/>";
    } else {
      out_ += "</b>";
    }
    open_ = false;
  }

 private:
  std::string& out_;
  bool open_ = false;
  std::size_t contentFrom_ = 0;
};

// The id of a style tag read as its start tag's attributes are, from what follows its name: "/>"
// has none (empty), and " id=\"...\"/>" (or with single quotes) has one; false for any other form.
bool styleTagId(std::string_view afterName, std::string& id) {
  constexpr std::string_view kId = " id=";
  id.clear();
  if (afterName == "/>") return true;
  if (!afterName.starts_with(kId) || afterName.size() < kId.size() + 4) return false;
  const char quote = afterName[kId.size()];
  if (quote != '"' && quote != '\'') return false;
  if (afterName[afterName.size() - 3] != quote || !afterName.ends_with("/>")) return false;
  const std::string_view value = afterName.substr(kId.size() + 1, afterName.size() - kId.size() - 4);
  if (value.find(quote) != std::string_view::npos) return false;
  id = TeskDomNode::unescape(value);
  return true;
}

// The text between the tags of markup added to a string (when one is given), written in place:
// it is never longer than the markup, so room for the markup is made once.
class TextBetweenTags {
 public:
  TextBetweenTags(std::string_view markup, std::string* text) : markup_(markup), text_(text) {
    if (text_ == nullptr) return;
    base_ = text_->size();
    text_->resize(base_ + markup.size());
    at_ = text_->data() + base_;
  }
  // A tag from..end: what lies before it is text.
  void tag(std::size_t from, std::size_t end) {
    if (text_ == nullptr) return;
    copyTo(from);
    next_ = end;
  }
  // The rest is text: the string ends with it.
  void finish() {
    if (text_ == nullptr) return;
    copyTo(markup_.size());
    text_->resize(static_cast<std::size_t>(at_ - text_->data()));
  }

 private:
  void copyTo(std::size_t to) {
    std::memcpy(at_, markup_.data() + next_, to - next_);
    at_ += to - next_;
  }
  std::string_view markup_;
  std::string* text_;
  std::size_t base_ = 0;
  char* at_ = nullptr;
  std::size_t next_ = 0;
};

}  // namespace

MarkupTag markupTag(std::string_view name) {
  if (name == kPushBold) return MarkupTag::PushBold;
  if (name == kPopBold) return MarkupTag::PopBold;
  if (name == kStyle) return MarkupTag::Style;
  if (name == kComponentDefinition) return MarkupTag::ComponentDefinition;
  if (name == kPicture) return MarkupTag::Picture;
  return MarkupTag::Other;
}

MarkupTag markupTagOf(const TeskDomNode& node) {
  if (!node.isElement()) return MarkupTag::Other;
  MarkupTagScanner tag(node.startTag());
  return tag.next() ? markupTag(tag.name()) : MarkupTag::Other;
}

bool holdsMarkupTag(std::string_view markup, MarkupTag tag) {
  MarkupTagScanner tags(markup);
  while (tags.next()) {
    if (!tags.isEndTag() && markupTag(tags.name()) == tag) return true;
  }
  return false;
}

bool resolveMarkupTags(std::string_view markup, int boldDepth, std::string& out, ResolvedMarkupTags& found,
                       std::string* text) {
  out.clear();
  // Set field by field: the style's string keeps its room.
  found.boldDepth = boldDepth;
  found.mismatchedPops = 0;
  found.styled = false;
  found.style.clear();
  // An empty paragraph has nothing for a bold carried into it to take.
  if (markup.empty()) return true;
  OpenBold bold(out);
  if (boldDepth > 0) bold.open();
  int depth = 0;  // of the other elements
  std::size_t copied = 0;
  TextBetweenTags between(markup, text);
  MarkupTagScanner tags(markup);
  while (tags.next()) {
    between.tag(tags.from(), tags.end());
    if (tags.isEndTag()) {
      if (--depth < 0) return false;
      continue;
    }
    const std::string_view name = tags.name();
    const MarkupTag tag = markupTag(name);
    if (tag == MarkupTag::Other) {
      if (!tags.closesItself()) ++depth;
      continue;
    }
    if (tag == MarkupTag::ComponentDefinition || tag == MarkupTag::Picture) return false;
    if (depth > 0 || !tags.closesItself()) return false;
    if (tag == MarkupTag::Style && !styleTagId(tags.tag().substr(1 + name.size()), found.style)) return false;
    out.append(markup.substr(copied, tags.from() - copied));
    copied = tags.end();
    if (tag == MarkupTag::Style) {
      found.styled = true;
    } else if (tag == MarkupTag::PushBold) {
      if (found.boldDepth++ == 0) bold.open();
    } else if (found.boldDepth == 0) {
      ++found.mismatchedPops;
    } else if (--found.boldDepth == 0) {
      bold.close();
    }
  }
  if (tags.unclosed() || depth != 0) return false;
  out.append(markup.substr(copied));
  between.finish();
  if (bold.isOpen()) bold.close();
  return true;
}

}  // namespace kestrane
