/*
 * Gives StreamOutput its fallback behaviour: text given as markup becomes a "p" element and goes
 * on to the virtuals that take nodes, so an output overriding only those still receives it. The
 * output used while none is installed discards what it is given.
 */
#include "kestrane/link/server/StreamOutput.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

namespace {

class DroppedOutput : public StreamOutput {
 public:
  std::string currentWindowKey() const override { return "smain"; }
  void appendParagraph(std::unique_ptr<TeskDomNode>, bool) override {}
  void appendTextToWindow(std::string_view, std::string_view, bool) override {}
  void flushDeferredText() override {}
};

}  // namespace

void StreamOutput::appendTextParagraph(std::string_view markup, bool complete) {
  appendParagraph(paragraphOfMarkup(markup), complete);
}

std::unique_ptr<TeskDomNode> paragraphOfMarkup(std::string_view markup) {
  auto paragraph = TeskDomNode::createElement("p");
  // The parse links the children in without making the element a container.
  if (!markup.empty()) paragraph->makeContainer();
  paragraph->parse(markup);
  return paragraph;
}

// The node belongs to the unnamed parameter, so it is destroyed here.
void StreamOutput::appendNodeToWindow(std::unique_ptr<TeskDomNode>, bool, std::string_view, bool) {}

void StreamOutput::appendMarkupToWindow(std::string_view markup, bool complete, std::string_view windowKey,
                                        bool quiet) {
  appendNodeToWindow(paragraphOfMarkup(markup), complete, windowKey, quiet);
}

// On null, renderCommandEcho starts a new paragraph, so an output that keeps no open ones needs no
// override.
std::unique_ptr<TeskDomNode> StreamOutput::takeOpenParagraph(std::string_view) { return nullptr; }

std::shared_ptr<StreamOutput> makeDroppedOutput() { return std::make_shared<DroppedOutput>(); }

}  // namespace kestrane
