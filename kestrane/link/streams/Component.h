#pragma once
// A named piece of text inside a paragraph already shown in a stream window: the server defines
// it inline with "compDef" and later replaces its content in place with a "component" tag of the
// same id, without sending the paragraph again. The registry of components by id owns them; a
// component goes when its paragraph goes or a later definition takes its id.
#include <cstddef>
#include <string>

#include "kestrane/link/streams/ParagraphReference.h"

namespace kestrane {

class TeskDomNode;

class Component : public ParagraphReference {
 public:
  // The ordinal-th "compDef" (document order) of the paragraph, whose markup is given for the
  // debug line of a replaced definition.
  static Component* define(const std::string& id, int ordinal, const std::string& markup, Paragraph& paragraph,
                           ScrollTextWindow& window);
  static Component* find(const std::string& id);
  static std::size_t count();
  // Forgets every component (tests, shut-down).
  static void clearAll();

  ~Component() override;
  void paragraphDeleted() override;

  // Puts the element's content (highlighted and filtered as the window does) in place of the
  // definition's; the window lays it out at the next prompt.
  void replace(TeskDomNode& content);
  const std::string& id() const { return id_; }

 private:
  Component(std::string id, int ordinal) : id_(std::move(id)), ordinal_(ordinal) {}

  std::string id_;
  int ordinal_;
};

}  // namespace kestrane
