#pragma once
// A link of the server's text: a copy of its element (an "a", a "d", a "link" or an object
// element carrying "exist" and "noun"), shared by everything that shows or holds the link. The
// paragraph that holds the link keeps it as long as the paragraph is stored; hand displays may
// keep it longer. What a click, a drag and a drop send to the server is decided here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class TeskDomNode;

// The process-wide switch behind the option "showLinks": while off, links are drawn and handled
// as plain text.
bool& showLinksFlag();

class LinkData : public std::enable_shared_from_this<LinkData> {
 public:
  // Keeps element (deep) as the link's own copy. An "annotate" attribute is taken off it and
  // remembered for the first time the link is shown.
  static std::shared_ptr<LinkData> create(const TeskDomNode& element);
  ~LinkData();
  LinkData(const LinkData&) = delete;
  LinkData& operator=(const LinkData&) = delete;

  const TeskDomNode& node() const { return *node_; }
  std::string name() const;
  // The link's text.
  std::string getText() const;
  // A link of sample text: inert, not underlined unless it says how.
  bool isSample() const;
  // A link without a web address can be dragged onto others.
  bool isDraggable() const;
  // True when this link (under the mouse during a drag) takes a drop.
  bool acceptsDrop(const LinkData& source) const;
  // The colour of "underline", or none.
  ColorRef underlineColor() const;

  // A click on the link at a screen point.
  void buildLink(skin::Point screen);
  // Sends the drag of this link onto a target ("_drag #exist target").
  void sendDrag(const std::string& target) const;
  // This (dragged) link was dropped on target.
  void dropOn(const LinkData& target) const;

  // The link was painted in a window at rect (window coordinates). Where it shows at a new place,
  // a link that came with "annotate" is marked for its seconds, and one whose mark still runs is
  // marked again for the seconds that remain.
  void shown(skin::WindowId window, const EdgeRect& rect);

  // Who to repaint when the link's look changes (it becomes the selected link); cleared when the
  // paragraph that showed it goes.
  using Repaint = void (*)(void* owner);
  void setOwner(void* owner, Repaint repaint) {
    owner_ = owner;
    repaint_ = repaint;
  }
  void repaintOwner() const {
    if (owner_ != nullptr && repaint_ != nullptr) repaint_(owner_);
  }
  void* owner() const { return owner_; }

 private:
  explicit LinkData(std::unique_ptr<TeskDomNode> node);
  void reportMissingExist(const TeskDomNode& element) const;

  std::unique_ptr<TeskDomNode> node_;
  std::optional<int> annotateSeconds_;  // from "annotate", until first shown
  std::string annotateMarkup_;          // the element as it came, while it carries "annotate"
  std::int64_t annotateEnd_ = 0;        // tick at which a running annotation ends
  skin::WindowId shownIn_ = 0;
  EdgeRect shownAt_;
  void* owner_ = nullptr;
  Repaint repaint_ = nullptr;
};

// The selected link: the one whose server menu was asked for, or the drop target under a dragged
// link. Drawn in the colours of the preset "selectedLink". It is held weakly: a link that went
// with its paragraph is no longer selected.
std::shared_ptr<LinkData> hoverLink();
void setHoverLine(const std::shared_ptr<LinkData>& link);
// Forgets the selected link and repaints where it was; nothing when none is selected.
void clearHoverLine();
// The annotated link's mark was ended by the user: a link made anew from it is not marked again.
void forgetAnnotatedLink();

}  // namespace kestrane
