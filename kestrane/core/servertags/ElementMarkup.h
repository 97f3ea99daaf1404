#pragma once
// One element of a server line as its markup: start tag, content and end tag, read where they
// stand. A handler that reads nothing but its element takes it so, and a line's prompt or stream
// switch is handled with no tree made and freed for it.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

class TeskDomNode;

class ElementMarkup {
 public:
  // Views into the line the element stands in: its start tag, its content (empty for an element
  // that closes itself) and the whole.
  ElementMarkup(std::string_view startTag, std::string_view content, std::string_view whole)
      : startTag_(startTag), content_(content), whole_(whole) {}
  // An element of a tree, its markup made once.
  explicit ElementMarkup(const TeskDomNode& element);
  ElementMarkup(const ElementMarkup&) = delete;
  ElementMarkup& operator=(const ElementMarkup&) = delete;

  // An attribute's value as an element's queryAttribute reads it (a start tag it cannot read
  // shows its pop-up and gives "bad attribute XML").
  std::optional<std::string> attribute(std::string_view name) const;
  // The same value, seen where it stands in the tag when it holds no entity (else made in
  // scratch): most values hold none, and a line's prompt or stream switch reads one.
  std::optional<std::string_view> attribute(std::string_view name, std::string& scratch) const;
  // The content as markup.
  std::string_view content() const { return content_; }
  // The element's whole markup.
  std::string_view markup() const { return whole_; }

 private:
  std::string made_;
  std::string_view startTag_;
  std::string_view content_;
  std::string_view whole_;
};

}  // namespace kestrane
