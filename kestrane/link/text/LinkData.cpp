/*
 * Turns clicks, drags and drops on a link into server commands, menu requests or opened web pages,
 * reading the link's own copy of its element to choose. It also starts an annotation when the link
 * is first shown and carries the remaining time to new places. The selected link and the one
 * annotated link live in TextSelection, shared by all links, so a link made anew from the same
 * markup can take over a running mark.
 */
#include "kestrane/link/text/LinkData.h"

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/text/LinkActions.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

std::weak_ptr<LinkData>& hovered() { return TextSelection::instance().hovered; }

void showDragDataMissing() { showPopupMessage("missing information for drag-drop", "Error"); }

}  // namespace

// The client's one flag: "{ToggleLinks}" and the option flip it there.
bool& showLinksFlag() { return clientFlags().showLinksFlag; }

std::shared_ptr<LinkData> LinkData::create(const TeskDomNode& element) {
  std::shared_ptr<LinkData> link(new LinkData(element.clone(true)));
  if (auto seconds = link->node_->queryAttribute("annotate")) {
    try {
      // Read from the element as it came, with "annotate" still on it, so that a link made anew
      // from the same markup compares equal. An end of 0 found there leaves the new link unmarked,
      // since its seconds are not read either.
      link->annotateMarkup_ = element.getMarkup();
      link->node_->removeAttribute("annotate");
      const TextSelection::AnnotatedLink& annotated = TextSelection::instance().annotated;
      if (annotated.markup == link->annotateMarkup_)
        link->annotateEnd_ = annotated.end;  // made anew (its open line went on): the time left, if any
      else
        link->annotateSeconds_ = stringToInt(*seconds);
    } catch (const AttributeSyntaxError&) {
      // A start tag whose attributes cannot be read (the server's fault, already reported when
      // they were asked for) carries no annotation; the link stays as it came.
    }
  }
  return link;
}

LinkData::LinkData(std::unique_ptr<TeskDomNode> node) : node_(std::move(node)) {}

LinkData::~LinkData() = default;

std::string LinkData::name() const { return node_->getName(); }

std::string LinkData::getText() const { return node_->getInnerText(); }

bool LinkData::isSample() const { return node_->queryAttribute("sample").has_value(); }

bool LinkData::isDraggable() const { return !node_->queryAttribute("href").has_value(); }

bool LinkData::acceptsDrop(const LinkData& /*source*/) const { return !node_->queryAttribute("href").has_value(); }

ColorRef LinkData::underlineColor() const {
  auto value = node_->queryAttribute("underline");
  return value ? parseColor(*value, "", true) : kNoColor;
}

// The first match decides: a web address, then the names "d" and "link", then "coord", and last
// the server's menu. Only the menu case makes this the selected link.
void LinkData::buildLink(skin::Point screen) {
  debugMessage("clicked [", false);
  debugMessage(node_->getMarkup(), true);
  if (auto href = node_->queryAttribute("href")) {
    clientHooks().openUrl(*href);
    return;
  }
  const std::string tag = name();
  if (tag == "d") {
    auto command = node_->queryAttribute("cmd");
    const std::string text = command ? *command : node_->getInnerText();
    auto echo = TeskDomNode::createElement("temp");
    echo->appendChild(node_->clone(true));
    ServerInterface::instance().sendCommand(text, false, true);
    streamOutput().renderCommandEcho(*echo);
    return;
  }
  if (tag == "link") {
    // Processing gets a copy, so nothing done to it can change the link's own element.
    auto copy = node_->clone(true);
    ServerInterface::instance().processNode(copy.get(), true);
    return;
  }
  std::string exist;
  if (auto value = node_->queryAttribute("exist")) {
    exist = *value;
  } else {
    debugMessage("LinkData::BuildLink: exist not found in", false);
    debugMessage(node_->getMarkup(), true);
    exist = "existNotInXML";
  }
  auto noun = node_->queryAttribute("noun");
  const std::string nounText = noun ? *noun : node_->getInnerText();
  if (auto coord = node_->queryAttribute("coord")) {
    commandListHooks().runDatabaseCommand(*coord, exist, nounText);
    return;
  }
  commandListHooks().requestServerMenu(exist, nounText, screen, *node_);
  // This needs the link to be held by a shared_ptr, which create ensures as the one way to make a
  // link.
  setHoverLine(shared_from_this());
}

void LinkData::reportMissingExist(const TeskDomNode& element) const {
  ServerInterface::instance().reportError("no exist in " + element.getMarkup());
  showDragDataMissing();
}

// With "exist" 12 and target "#34" this sends "_drag #12 #34". Without "exist", a "d" link sends
// "_drag invalid", and other links report the error and send nothing.
void LinkData::sendDrag(const std::string& target) const {
  if (auto exist = node_->queryAttribute("exist")) {
    ServerInterface::instance().sendCommand("_drag #" + *exist + " " + target, false, true);
    return;
  }
  if (name() == "d") {
    ServerInterface::instance().sendCommand("_drag invalid", false, true);
    return;
  }
  reportMissingExist(*node_);
}

// The target is examined first, then sendDrag checks this link. A target with an address ends the
// drop silently.
void LinkData::dropOn(const LinkData& target) const {
  if (target.node_->queryAttribute("href")) return;
  if (auto exist = target.node_->queryAttribute("exist")) {
    sendDrag("#" + *exist);
    return;
  }
  if (name() == "d" || target.name() == "d") {
    ServerInterface::instance().sendCommand("_drag invalid", false, true);
    return;
  }
  reportMissingExist(*target.node_);
}

// Repainting at the same place returns at once, so only a change of window or rectangle reaches
// the annotation.
void LinkData::shown(skin::WindowId window, const EdgeRect& rect) {
  if (window == shownIn_ && rect == shownAt_) return;
  shownIn_ = window;
  shownAt_ = rect;
  const std::int64_t now = platform::Services::instance().clock().tickMillis();
  TextSelection::AnnotatedLink& annotated = TextSelection::instance().annotated;
  if (annotateEnd_ != 0) {
    // Whole seconds, rounded down: an end of 70000 at tick 12500 leaves 57, and 999 ms leaves 0,
    // which ends the mark. The ends must also agree, so a mark the user ended, or one replaced by
    // another link's, is not drawn again.
    const std::int64_t remaining = (annotateEnd_ - now) / 1000;
    if (remaining >= 1 && annotated.end == annotateEnd_) {
      annotateEnd_ = linkAnnotation().annotate(window, rect, static_cast<int>(remaining), now);
      annotated.end = annotateEnd_;
      return;
    }
    // The shared end is cleared only while it is still this link's, or another link's running mark
    // would be lost.
    if (annotated.end == annotateEnd_) annotated.end = 0;
    annotateEnd_ = 0;
  }
  if (annotateSeconds_) {
    // "0" (or less) asks for the effect's default time.
    const int seconds = *annotateSeconds_;
    // Emptied once used, so the annotation starts a single time; later moves go through the
    // remaining time above.
    annotateSeconds_.reset();
    annotateEnd_ = linkAnnotation().annotate(window, rect, seconds, now);
    annotated = {annotateMarkup_, annotateEnd_};
  }
}

void forgetAnnotatedLink() {
  // The link stays known, so that its line laid out again does not start a new mark.
  if (TextSelection* selection = TextSelection::existing()) selection->annotated.end = 0;
}

std::shared_ptr<LinkData> hoverLink() { return hovered().lock(); }

// The new link is stored before either repaint, so that owners asking for the selected link while
// painting see the new one. Setting the same link again repaints it once.
void setHoverLine(const std::shared_ptr<LinkData>& link) {
  std::shared_ptr<LinkData> previous = hovered().lock();
  hovered() = link;
  if (previous && previous != link) previous->repaintOwner();
  if (link) link->repaintOwner();
}

void clearHoverLine() {
  std::shared_ptr<LinkData> previous = hovered().lock();
  hovered().reset();
  if (previous) previous->repaintOwner();
}

}  // namespace kestrane
