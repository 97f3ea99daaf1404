#pragma once
// The tags of markup one by one, read as the markup's parse reads them (TeskDomNode::parse): a tag
// runs from a "<" to the next ">", one that starts "</" is an end tag, a start tag's name runs up
// to a blank, "/" or ">", and a start tag that ends "/>" closes itself. The dispatch's cut of a
// line and a window's reading of a paragraph's markup both go through it.
#include <cstddef>
#include <string_view>

namespace kestrane {

class MarkupTagScanner {
 public:
  explicit MarkupTagScanner(std::string_view markup) : markup_(markup) {}

  // Moves to the next tag: false after the last one, and at a "<" with no ">" after it (which
  // the parse faults: unclosed() says so).
  bool next() {
    const std::size_t lt = markup_.find('<', end_);
    if (lt == std::string_view::npos) return false;
    const std::size_t gt = markup_.find('>', lt);
    if (gt == std::string_view::npos) {
      unclosed_ = true;
      return false;
    }
    from_ = lt;
    end_ = gt + 1;
    return true;
  }
  bool unclosed() const { return unclosed_; }

  // Where the tag starts, and one past its ">".
  std::size_t from() const { return from_; }
  std::size_t end() const { return end_; }
  std::string_view tag() const { return markup_.substr(from_, end_ - from_); }
  bool isEndTag() const { return markup_[from_ + 1] == '/'; }
  // The start tag's name, or what the end tag closes (all between "</" and ">").
  std::string_view name() const {
    if (isEndTag()) return markup_.substr(from_ + 2, end_ - from_ - 3);
    std::size_t at = from_ + 1;
    while (markup_[at] != ' ' && markup_[at] != '/' && markup_[at] != '>') ++at;
    return markup_.substr(from_ + 1, at - from_ - 1);
  }
  bool closesItself() const { return markup_[end_ - 2] == '/'; }

 private:
  std::string_view markup_;
  std::size_t from_ = 0;
  std::size_t end_ = 0;
  bool unclosed_ = false;
};

}  // namespace kestrane
