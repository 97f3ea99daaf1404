// Server paragraphs into a window: forwarding to the ifClosed window while this one is hidden,
// and continuing the line that is still open.
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"

namespace kestrane {
namespace {

// Counts one nested delivery for as long as it runs.
class DeliveryDepth {
 public:
  DeliveryDepth() { ++StreamRegistry::instance().forwardDepth; }
  ~DeliveryDepth() { --StreamRegistry::instance().forwardDepth; }
  DeliveryDepth(const DeliveryDepth&) = delete;
  DeliveryDepth& operator=(const DeliveryDepth&) = delete;
  int depth() const { return StreamRegistry::instance().forwardDepth; }
};

// Sets the forwarding style and names filter for one forwarded copy, and puts them back.
class ForwardScope {
 public:
  ForwardScope(const std::string& style, bool namesFilter)
      : savedStyle_(std::move(StreamRegistry::instance().forwardStyle)),
        savedFilter_(StreamRegistry::instance().forwardNamesFilter) {
    StreamRegistry& r = StreamRegistry::instance();
    r.forwardStyle = style;
    if (namesFilter) r.forwardNamesFilter = true;
  }
  ~ForwardScope() {
    StreamRegistry& r = StreamRegistry::instance();
    r.forwardStyle = std::move(savedStyle_);
    r.forwardNamesFilter = savedFilter_;
  }
  ForwardScope(const ForwardScope&) = delete;
  ForwardScope& operator=(const ForwardScope&) = delete;

 private:
  std::string savedStyle_;
  bool savedFilter_;
};

}  // namespace

void ScrollTextWindow::appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) {
  if (!paragraph) return;
  DeliveryDepth depth;
  // Hidden windows forwarding to each other in a ring end here, at the tenth nested delivery.
  if (depth.depth() > 9) return;
  bool forwarded = false;
  if (!shown_ && !ifClosed_.empty()) {
    ScrollTextWindow* receiver = findStreamWindow(ifClosed_);
    forwarded = receiver != nullptr && receiver != this;
    ForwardScope scope(styleIfClosed_, namesFilter_);
    appendNodeToWindow(paragraph->clone(true), complete, ifClosed_, false);
  }
  bool continues = false;
  if (!(promptShown() && key() == "smain")) {
    if (std::unique_ptr<TeskDomNode> open = openParagraph()) {
      while (TeskDomNode* child = paragraph->firstChild()) open->appendChild(child);
      paragraph = std::move(open);
      continues = true;
    }
  }
  renderInline(std::move(paragraph), complete, continues, forwarded);
}

std::unique_ptr<TeskDomNode> ScrollTextWindow::openParagraph() {
  if (closed_) return nullptr;
  // Continuing a line lays all of it out again: a server that never ends its lines (text pushed
  // to a stream and popped before the line end, again and again) would make each piece cost more
  // than the last and the line outgrow the scroll-back. A line that long counts as ended.
  if (const Paragraph* open = view_.openParagraph(); open != nullptr && open->text().size() >= kOpenLineLimit) {
    view_.setOpenParagraph(nullptr);
    return nullptr;
  }
  return view_.takeOpenParagraph();
}

ScrollTextWindow* ScrollTextWindow::ifClosedWindow() {
  if (shown_ || ifClosed_.empty()) return nullptr;
  ScrollTextWindow* window = findStreamWindow(ifClosed_);
  return window == this ? nullptr : window;
}

}  // namespace kestrane
