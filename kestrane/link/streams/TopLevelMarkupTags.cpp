#include "kestrane/link/streams/TopLevelMarkupTags.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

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

// The id of a style tag read as its start tag's attributes are: "<style/>" has none (empty), and
// "<style id=\"...\"/>" (or with single quotes) has one; false for any other form.
bool styleTagId(std::string_view tag, std::string& id) {
  constexpr std::string_view kBare = "<style/>";
  constexpr std::string_view kWithId = "<style id=";
  id.clear();
  if (tag == kBare) return true;
  if (!tag.starts_with(kWithId) || tag.size() < kWithId.size() + 4) return false;
  const char quote = tag[kWithId.size()];
  if (quote != '"' && quote != '\'') return false;
  if (tag[tag.size() - 3] != quote || !tag.ends_with("/>")) return false;
  const std::string_view value = tag.substr(kWithId.size() + 1, tag.size() - kWithId.size() - 4);
  if (value.find(quote) != std::string_view::npos) return false;
  id = TeskDomNode::unescape(value);
  return true;
}

// Whether a tag in the markup may be one of them: its name starts with "p" or "s".
bool mayHoldTopLevelMarkupTag(std::string_view markup) {
  for (std::size_t lt = markup.find('<'); lt != std::string_view::npos; lt = markup.find('<', lt + 1)) {
    if (lt + 1 < markup.size() && (markup[lt + 1] == 'p' || markup[lt + 1] == 's')) return true;
  }
  return false;
}

}  // namespace

bool resolveTopLevelMarkupTags(std::string_view markup, int boldDepth, std::string& out, TopLevelMarkupTags& found) {
  out.clear();
  found = TopLevelMarkupTags{};
  found.boldDepth = boldDepth;
  // An empty paragraph has nothing for a bold carried into it to take.
  if (markup.empty()) return true;
  if (boldDepth == 0 && !mayHoldTopLevelMarkupTag(markup)) {
    out.assign(markup);
    return true;
  }
  OpenBold bold(out);
  if (boldDepth > 0) bold.open();
  int depth = 0;  // of the other elements
  std::size_t copied = 0;
  for (std::size_t lt = markup.find('<'); lt != std::string_view::npos; lt = markup.find('<', lt)) {
    const std::size_t gt = markup.find('>', lt);
    if (gt == std::string_view::npos) return false;
    const std::string_view tag = markup.substr(lt, gt - lt + 1);
    const std::size_t tagFrom = lt;
    lt = gt + 1;
    if (tag[1] == '/') {
      if (--depth < 0) return false;
      continue;
    }
    std::size_t end = 1;
    while (end < tag.size() && tag[end] != ' ' && tag[end] != '/' && tag[end] != '>') ++end;
    const std::string_view name = tag.substr(1, end - 1);
    const bool closed = tag[tag.size() - 2] == '/';
    const bool push = name == "pushBold";
    const bool pop = name == "popBold";
    const bool style = name == "style";
    if (!push && !pop && !style) {
      if (!closed) ++depth;
      continue;
    }
    if (depth > 0 || !closed) return false;
    if (style && !styleTagId(tag, found.style)) return false;
    out.append(markup.substr(copied, tagFrom - copied));
    copied = gt + 1;
    if (style) {
      found.styled = true;
    } else if (push) {
      if (found.boldDepth++ == 0) bold.open();
    } else if (found.boldDepth == 0) {
      ++found.mismatchedPops;
    } else if (--found.boldDepth == 0) {
      bold.close();
    }
  }
  if (depth != 0) return false;
  out.append(markup.substr(copied));
  if (bold.isOpen()) bold.close();
  return true;
}

}  // namespace kestrane
