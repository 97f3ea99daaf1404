// Server paragraphs into a window: forwarding to the ifClosed window while this one is hidden,
// and continuing the line that is still open.
#include <algorithm>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/StreamOutput.h"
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

// Sets the forwarding style and names filter for one forwarded copy and notes who forwarded it,
// and puts them back.
class ForwardScope {
 public:
  ForwardScope(const ScrollTextWindow& from, const std::string& style, bool namesFilter)
      : savedStyle_(std::move(StreamRegistry::instance().forwardStyle)),
        savedFilter_(StreamRegistry::instance().forwardNamesFilter) {
    StreamRegistry& r = StreamRegistry::instance();
    r.forwardStyle = style;
    if (namesFilter) r.forwardNamesFilter = true;
    r.forwardedBy.push_back(&from);
  }
  ~ForwardScope() {
    StreamRegistry& r = StreamRegistry::instance();
    r.forwardStyle = std::move(savedStyle_);
    r.forwardNamesFilter = savedFilter_;
    r.forwardedBy.pop_back();
  }
  ForwardScope(const ForwardScope&) = delete;
  ForwardScope& operator=(const ForwardScope&) = delete;

 private:
  std::string savedStyle_;
  bool savedFilter_;
};

// While a window renders its own copy, what that causes to be delivered (a script's echo) is a
// paragraph of its own, with a way of its own.
class OwnDelivery {
 public:
  // Mostly no window forwarded the paragraph: then there is nothing to put aside.
  OwnDelivery() {
    std::vector<const ScrollTextWindow*>& by = StreamRegistry::instance().forwardedBy;
    if (by.empty()) return;
    saved_ = std::move(by);
    by.clear();
    restore_ = true;
  }
  ~OwnDelivery() {
    if (restore_) StreamRegistry::instance().forwardedBy = std::move(saved_);
  }
  OwnDelivery(const OwnDelivery&) = delete;
  OwnDelivery& operator=(const OwnDelivery&) = delete;

 private:
  std::vector<const ScrollTextWindow*> saved_;
  bool restore_ = false;
};

// Whether the paragraph has already been delivered to the window on its way here.
bool reachedBefore(const ScrollTextWindow* window) {
  const auto& by = StreamRegistry::instance().forwardedBy;
  return std::find(by.begin(), by.end(), window) != by.end();
}

}  // namespace

void ScrollTextWindow::appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) {
  if (!paragraph) return;
  // A script being captured takes the story's lines, the game's markup ones too, as plain text.
  if (isStory() && StreamRegistry::instance().capturing()) {
    appendTextToWindow(paragraph->getInnerText(), "smain", complete);
    return;
  }
  DeliveryDepth depth;
  // A chain of hidden windows longer than nine ends here, at the tenth nested delivery.
  if (depth.depth() > kDeliveryDepthLimit) return;
  bool forwarded = false;
  if (!shown_ && !ifClosed_.empty()) {
    ScrollTextWindow* receiver = findStreamWindow(ifClosed_);
    // A ring of hidden windows (or one naming itself) ends at the window that has the paragraph.
    if (receiver != this && !reachedBefore(receiver)) {
      forwarded = receiver != nullptr;
      ForwardScope scope(*this, styleIfClosed_, namesFilter_);
      appendNodeToWindow(paragraph->clone(true), complete, ifClosed_, false);
    }
  }
  {
    OwnDelivery own;
    if (takeQuickRoad(*paragraph, complete, forwarded)) return;
  }
  bool continues = false;
  if (!(promptShown() && isStory())) {
    if (std::unique_ptr<TeskDomNode> open = openParagraph()) {
      while (TeskDomNode* child = paragraph->firstChild()) open->appendChild(child);
      paragraph = std::move(open);
      continues = true;
    }
  }
  OwnDelivery own;
  renderInline(std::move(paragraph), complete, continues, forwarded);
}

void ScrollTextWindow::appendTextParagraph(std::string_view markup, bool complete) {
  {
    DeliveryDepth depth;
    OwnDelivery own;
    if (takeQuickRoad(markup, complete, false, false)) return;
  }
  appendParagraph(paragraphOfMarkup(markup), complete);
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
