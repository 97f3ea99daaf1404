// Arbitrary bytes as one server line: parse it, write it back, and read, set and remove the
// attributes of its elements. Nothing may crash, hang, leak or grow without bound; a line that
// parses without error must write back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace {

void visit(kestrane::TeskDomNode* node, int& budget) {
  for (auto* c = node->firstChild(); c != nullptr && budget > 0; c = c->nextSibling(), --budget) {
    if (c->isElement()) {
      (void)c->getName();
      (void)c->getAttribute("id");
      (void)c->queryAttribute("cmd");
      try {
        c->setAttribute("id", "x<'\"&");
        c->removeAttribute("noun");
        auto copy = kestrane::TeskDomNode::createElement("copy");
        c->copyAttributes(*copy);
      } catch (const kestrane::AttributeSyntaxError&) {
      }
    }
    visit(c, budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Faults are reported to the player; here nobody is told.
  static const kestrane::ReportPolicyInstallation quiet(std::make_shared<kestrane::QuietReports>());
  std::string_view line(reinterpret_cast<const char*>(data), size);
  kestrane::TeskDomNode root;
  std::string errors = root.parse(line);
  if (errors.empty() && root.getMarkup() != line) std::abort();
  (void)root.getInnerText();
  (void)root.getText(true);
  int budget = 64;
  visit(&root, budget);
  auto copy = root.clone(true);
  (void)copy->getMarkup();
  return 0;
}
