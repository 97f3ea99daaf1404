// Controls tied to each other and to containers: anchors between edges, cells that hold and place
// controls, and skin containers whose parts give their controls a place.
#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"

namespace kestrane {
namespace {

// An omitted offset counts as 0, so a control with an anchor but no distance sits right at the
// edge.
std::int64_t distance(const std::string& text) { return text.empty() ? 0 : parseControlNumber(text); }

// Whether the anchor pass can move the control at all.
bool isAnchored(const DynamicControl& c) {
  // The right and bottom texts count even without an anchor, because applyAnchors reads them as a
  // width and a height.
  return !c.anchorTop.empty() || !c.anchorLeft.empty() || !c.anchorBottom.empty() || !c.anchorRight.empty() ||
         !c.right.empty() || !c.bottom.empty();
}

// Each control that the control's anchors name (not the edge keywords).
template <typename Each>
void forEachNamed(const DynamicControl& c, Each each) {
  // Each edge is compared with its own keyword only, so "left" in anchorTop is taken as a
  // control's name. A control named on two edges is passed on twice.
  for (const auto& [name, keyword] : {std::pair{&c.anchorTop, "top"}, std::pair{&c.anchorLeft, "left"},
                                      std::pair{&c.anchorBottom, "bottom"}, std::pair{&c.anchorRight, "right"}}) {
    if (!name->empty() && *name != keyword) each(*name);
  }
}

bool anchorsTo(const DynamicControl& control, const std::string& id) {
  return control.anchorTop == id || control.anchorLeft == id || control.anchorBottom == id || control.anchorRight == id;
}

// The pieces of a "controls" list: cut at every comma, the last piece included.
template <typename Each>
void forEachListed(std::string_view list, Each each) {
  // Pieces are not trimmed, and empty ones are passed on: "a,,b" gives "a", "" and "b", and an
  // empty list gives one empty piece.
  for (;;) {
    const std::size_t comma = list.find(',');
    each(std::string(list.substr(0, comma)));
    if (comma == std::string_view::npos) return;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

// Work starts from the window's current rectangle, so an edge without a usable anchor keeps its
// place. Top and left are settled before bottom and right, which need the final y and x to work
// out a size. The result is true only if the window really changed.
bool DynamicDialog::applyAnchors(DynamicControl& control) {
  DialogWindows& windows = dialogWindows();
  const WindowId window = control.outerWindow();
  if (window == 0) return false;
  const EdgeRect start = windows.rect(window);
  const EdgeRect parent = windows.rect(windows.parentOf(window));
  std::int64_t x = start.left, y = start.top, width = start.width(), height = start.height();
  // Without an anchor on that side, these texts are the size itself. With the "right" or "bottom"
  // keyword, the size is worked out again below and the text serves as an offset.
  if (!control.right.empty()) width = parseControlNumber(control.right);
  if (!control.bottom.empty()) height = parseControlNumber(control.bottom);

  // The control named by an anchor, when it may be anchored to.
  auto other = [&](const std::string& name) -> const DynamicControl* {
    const DynamicControl* found = findControl(name);
    if (found == nullptr) {
      ++anchorReports_;
      debugMessage("Attempt to anchor control '" + control.id + "' to a control that doesn't exist: " + name, true);
      return nullptr;
    }
    // Two controls that follow each other could keep moving on every pass, so the anchor is
    // refused and that edge stays as it was.
    if (anchorsTo(*found, control.id)) {
      ++anchorReports_;
      debugMessage("Two controls attempt to anchor to each other: " + control.id + ", " + name, true);
      return nullptr;
    }
    // The comparisons add up as 0 or 1: anchorTop and anchorLeft both naming "list" give 2, and
    // both edges are refused.
    const int sides = (control.anchorTop == name) + (control.anchorLeft == name) + (control.anchorBottom == name) +
                      (control.anchorRight == name);
    if (sides > 1) {
      ++anchorReports_;
      debugMessage("Control set to anchor to more then one side of a single control: " + control.id, true);
      return nullptr;
    }
    return found;
  };

  if (!control.anchorTop.empty()) {
    if (control.anchorTop == "top") {
      y = distance(control.top);
    } else if (const DynamicControl* o = other(control.anchorTop)) {
      y = rectOf(*o).bottom + distance(control.top);
    }
  }
  if (!control.anchorLeft.empty()) {
    if (control.anchorLeft == "left") {
      x = distance(control.left);
    } else if (const DynamicControl* o = other(control.anchorLeft)) {
      x = rectOf(*o).right + distance(control.left);
    }
  }
  if (!control.anchorBottom.empty()) {
    if (control.anchorBottom == "bottom") {
      // With a parent 200 high, a bottom of "-10" and y at 30, the height becomes 160.
      height = parent.height() + distance(control.bottom) - y;
    } else if (const DynamicControl* o = other(control.anchorBottom)) {
      const std::int64_t edge = rectOf(*o).top + distance(control.bottom);
      // Without a top anchor the control keeps its height and moves; with one, its top stays and
      // it stretches. For an edge at 100 and a height of 20, y becomes 80; with the top anchored
      // at 30, the height becomes 70.
      if (control.anchorTop.empty())
        y = edge - height;
      else
        height = edge - y;
    }
  }
  if (!control.anchorRight.empty()) {
    if (control.anchorRight == "right") {
      width = parent.width() + distance(control.right) - x;
    } else if (const DynamicControl* o = other(control.anchorRight)) {
      const std::int64_t edge = rectOf(*o).left + distance(control.right);
      if (control.anchorLeft.empty())
        x = edge - width;
      else
        width = edge - x;
    }
  }

  const int left = toCoordinate(x);
  const int top = toCoordinate(y);
  const EdgeRect wanted{left, top, toCoordinate(left + toLength(width)), toCoordinate(top + toLength(height))};
  // A control already in place causes no window call, so a settled layout reports no movement.
  if (wanted == start) return false;
  windows.setRect(window, wanted);
  // The rectangle is read back because the window's actual place decides, not the one asked for.
  return windows.rect(window) != start;
}

bool DynamicDialog::applyAllAnchors() {
  return guarded(kGuardAnchors, [&] {
    // Only the controls that anchors can move: the others would keep their place.
    const std::vector<DynamicControl*>& anchored = anchoredControls();
    bool moved = false;
    // applyAnchors stands before the "or" so that it runs for each control; the other way round,
    // the first move would skip the rest. A control anchored to a later one still sees that one's
    // old place in this pass.
    for (std::size_t i = 0; i < anchored.size(); ++i) moved = applyAnchors(*anchored[i]) || moved;
    return moved;
  });
}

// The list and the name counts are rebuilt together, and only when marked stale. The reference is
// to the member itself, so noteAnchors and forgetAnchors change what a caller is holding.
const std::vector<DynamicControl*>& DynamicDialog::anchoredControls() {
  if (!anchoredStale_) return anchored_;
  anchored_.clear();
  anchorNames_.clear();
  for (const auto& control : controls_) noteAnchors(*control);
  anchoredStale_ = false;
  return anchored_;
}

// Nothing here checks for duplicates, so a control noted twice is listed and counted twice.
void DynamicDialog::noteAnchors(DynamicControl& c) {
  if (!isAnchored(c)) return;
  anchored_.push_back(&c);
  forEachNamed(c, [&](const std::string& name) { ++anchorNames_[name]; });
}

// Call this while the control still has the anchor texts it was noted with; otherwise the wrong
// names are counted down.
void DynamicDialog::forgetAnchors(DynamicControl& c) {
  if (!isAnchored(c)) return;
  std::erase(anchored_, &c);
  forEachNamed(c, [&](const std::string& name) {
    // A name is erased at zero, so its mere presence means someone anchors to it. If two controls
    // name "list", forgetting one leaves a count of 1.
    if (auto it = anchorNames_.find(name); it != anchorNames_.end() && --it->second == 0) anchorNames_.erase(it);
  });
}

bool DynamicDialog::anchorsDependOn(const DynamicControl& control) {
  if (isAnchored(control) || control.holdsControls) return true;
  // Called for its side effect: a stale list is rebuilt before the names are looked up.
  anchoredControls();
  return anchorNames_.count(control.id) != 0;
}

// The walk starts at the container itself, so putting a control into itself is caught as well. It
// ends because the callers here test before they link, which keeps the chain free of loops.
bool DynamicDialog::wouldNest(const DynamicControl& control, const DynamicControl& container) const {
  for (const DynamicControl* c = &container; c != nullptr; c = c->container) {
    if (c == &control) return true;
  }
  return false;
}

void DynamicDialog::positionCellControls(DynamicControl& cell) {
  DialogWindows& windows = dialogWindows();
  forEachListed(cell.controls, [&](const std::string& piece) {
    DynamicControl* control = findControl(piece);
    if (control == nullptr) {
      debugMessage("DynamicDialog::PositionCellControls can't find a specified control named: " + piece, true);
      return;
    }
    if (wouldNest(*control, cell)) {
      debugMessage("DynamicDialog::PositionCellControls cannot put a control inside itself: " + piece, true);
      return;
    }
    control->container = &cell;
    cell.holdsControls = true;
    // The parent changes before the control is placed, because the position worked out below is
    // relative to the cell, whose corner counts as 0, 0. Only the place changes; the control keeps
    // its size.
    windows.setParent(control->outerWindow(), cell.window);
    const EdgeRect rect = rectOf(cell);
    const EdgeRect inCell{0, 0, rect.width(), rect.height()};
    const int x = alignedLeftInRect(*control, inCell);
    const int y = alignedTopInRect(*control, inCell);
    const EdgeRect now = rectOf(*control);
    windows.setRect(control->outerWindow(), {x, y, x + now.width(), y + now.height()});
  });
}

void DynamicDialog::placeSkinControls(DynamicControl& skinControl) {
  DialogWindows& windows = dialogWindows();
  forEachListed(skinControl.controls, [&](const std::string& piece) {
    DynamicControl* control = findControl(piece);
    if (control == nullptr || wouldNest(*control, skinControl)) return;
    // A control with a position, alignment or anchor of its own is not moved to a skin part.
    const bool placedByItself = !control->left.empty() || !control->top.empty() || !control->align.empty() ||
                                !control->anchorBottom.empty() || !control->anchorLeft.empty() ||
                                !control->anchorRight.empty() || !control->anchorTop.empty();
    SkinElement* part = !placedByItself && skinControl.skinElement != nullptr
                            ? skinControl.skinElement->findChild(piece, false)
                            : nullptr;
    if (part != nullptr) {
      // The part only marks the place, so it is hidden and the control's window takes over its
      // rectangle.
      part->setVisible(false);
      EdgeRect rect;
      part->position(skinControl.skinElement, rect);
      // The rectangle is written back as the control's own layout. As left and top are no longer
      // empty, a later call treats the control as placed by itself and does not look for the part
      // again.
      control->top = numberText(rect.top);
      control->left = numberText(rect.left);
      control->height = numberText(rect.height());
      control->width = numberText(rect.width());
      control->container = &skinControl;
      skinControl.holdsControls = true;
      windows.setParent(control->outerWindow(), skinControl.window);
      windows.setRect(control->outerWindow(), rect);
      windows.show(control->outerWindow(), true);
    }
    // These updates also run for controls that were given no part.
    if (control->type == "progressBar") updateProgressBar(*control);
    if (control->type == "timer") spanBarNumber(*control);
  });
}

}  // namespace kestrane
