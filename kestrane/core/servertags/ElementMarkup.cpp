/*
 * Cuts an element's markup into start tag, content and end tag by length alone, and reads
 * attributes from the start tag. For a tree element the views point into made_, so the text must
 * stay put.
 */
#include "kestrane/core/servertags/ElementMarkup.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

ElementMarkup::ElementMarkup(const TeskDomNode& element) : made_(element.getMarkup()) {
  const std::size_t start = element.startTag().size();
  // For "<a>hi</a>" start is 3 and end is 9 - (7 - 3) = 5, so the content is "hi".
  const std::size_t end = made_.size() - (element.getTagMarkup().size() - start);
  whole_ = made_;
  startTag_ = whole_.substr(0, start);
  content_ = whole_.substr(start, end - start);
}

std::optional<std::string> ElementMarkup::attribute(std::string_view name) const {
  return TeskDomNode::queryAttributeIn(startTag_, name);
}

std::optional<std::string_view> ElementMarkup::attribute(std::string_view name, std::string& scratch) const {
  return TeskDomNode::queryAttributeIn(startTag_, name, scratch);
}

}  // namespace kestrane
