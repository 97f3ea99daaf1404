// Where a control goes: alignment inside the dialog or its cell, the flow of controls that give
// no position, the extent of all controls and scrolling the client window.
#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/link/streams/ScrollTextWindow.h"

namespace kestrane {
namespace {

// The aligned coordinate along one axis: the start, the end or the middle of the reference.
enum class Side { Start, End, Middle };

// Empty, "w", "nw", "sw" and unknown alignments all fall to Start, so a misspelt one still gives a
// usable place.
Side horizontalSide(std::string_view align) {
  if (align == "e" || align == "ne" || align == "se") return Side::End;
  if (align == "n" || align == "s" || align == "center") return Side::Middle;
  return Side::Start;
}

// The same alignment can differ by axis: "n" is Start here but Middle horizontally, and "e" is
// Middle here but End horizontally.
Side verticalSide(std::string_view align) {
  if (align == "s" || align == "sw" || align == "se") return Side::End;
  if (align == "w" || align == "e" || align == "center") return Side::Middle;
  return Side::Start;
}

bool knownAlignment(std::string_view align) {
  for (std::string_view known : {"", "n", "s", "e", "w", "ne", "nw", "se", "sw", "center"}) {
    if (align == known) return true;
  }
  return false;
}

// The offset is added on every side, so a positive one moves right or down even from the far edge.
// With a reference of 200, a size of 50 and an offset of -10, End gives 140 and Middle gives 100 -
// 25 - 10 = 65.
std::int64_t aligned(Side side, std::int64_t offset, std::int64_t size, std::int64_t reference) {
  switch (side) {
    case Side::End:
      return reference - size + offset;
    case Side::Middle:
      return reference / 2 - size / 2 + offset;
    case Side::Start:
      break;
  }
  return offset;
}

}  // namespace

EdgeRect DynamicDialog::clientRect() const {
  const EdgeRect r = dialogWindows().rect(clientWindow_);
  // Only the size of the client window counts: its controls are placed from its own origin,
  // wherever it lies in the outer window.
  return {0, 0, r.width(), r.height()};
}

EdgeRect DynamicDialog::rectOf(const DynamicControl& control) const {
  return dialogWindows().rect(control.outerWindow());
}

skin::Size DynamicDialog::referenceOf(const DynamicControl& control) const {
  // Only a "cell" measures its controls; a control in any other container is measured against the
  // client window.
  if (control.container != nullptr && control.container->type == "cell") {
    const EdgeRect cell = rectOf(*control.container);
    return {cell.width(), cell.height()};
  }
  const EdgeRect client = clientRect();
  return {client.width(), client.height()};
}

int DynamicDialog::alignedLeftInRect(const DynamicControl& control, const EdgeRect& rect) {
  // Without a left the flow decides and rect is not used. This call can change the flow, so it is
  // more than a query.
  if (control.left.empty()) {
    wrapFlow(control.width, control.height);
    return toCoordinate(flow_.x);
  }
  if (!knownAlignment(control.align)) debugMessage("Invalid alignment: " + control.align, true);
  const std::int64_t width = resolveSizeText(control.width, rect.width());
  return toCoordinate(aligned(horizontalSide(control.align), parseControlNumber(control.left), width, rect.width()));
}

int DynamicDialog::alignedTopInRect(const DynamicControl& control, const EdgeRect& rect) {
  if (control.top.empty()) {
    // When left and top are both empty, this is the second wrapFlow for the same control. That is
    // harmless: after a wrap flow_.x is 0, which rules out another, and taking the larger row
    // height twice changes nothing.
    wrapFlow(control.width, control.height);
    return toCoordinate(flow_.y);
  }
  if (!knownAlignment(control.align)) debugMessage("Invalid alignment: " + control.align, true);
  const std::int64_t height = resolveSizeText(control.height, rect.height());
  return toCoordinate(aligned(verticalSide(control.align), parseControlNumber(control.top), height, rect.height()));
}

int DynamicDialog::alignedLeft(const DynamicControl& control) { return alignedLeftInRect(control, clientRect()); }

int DynamicDialog::alignedTop(const DynamicControl& control) { return alignedTopInRect(control, clientRect()); }

// With a client 200 wide, flow_.x at 150 and a control 60 wide, 210 does not fit, so the control
// starts a new row below the current one. The test for flow_.x > 0 leaves a control wider than the
// client at the start of its row, as a new row would give it no more room.
void DynamicDialog::wrapFlow(std::string_view widthText, std::string_view heightText) {
  const EdgeRect client = clientRect();
  const std::int64_t width = resolveSizeText(widthText, client.width());
  const std::int64_t height = resolveSizeText(heightText, client.height());
  // A bar has one row: what does not fit runs off its end, not onto a row below the bar, out of view.
  if (!isBar() && flow_.x > 0 && flow_.x + width > client.width()) {
    flow_.x = 0;
    flow_.y = toCoordinate(flow_.y + flow_.rowHeight);
    flow_.rowHeight = toCoordinate(height);
  }
  // The row is as high as its tallest control, so the next wrap clears all of them.
  flow_.rowHeight = std::max(flow_.rowHeight, static_cast<std::int64_t>(toCoordinate(height)));
}

void DynamicDialog::advanceFlow(const DynamicControl& control) {
  const skin::Size reference = referenceOf(control);
  const std::int64_t width = flowWidth(control);
  const std::int64_t height = resolveSizeText(control.height, reference.height);
  const std::int64_t x = control.left.empty() ? flow_.x : parseControlNumber(control.left);
  flow_.x = toCoordinate(x + width + kFlowGap);
  // A control with its own top moves the flow to that height and starts the row height afresh;
  // controls after it that give no position go on beside it.
  if (!control.top.empty()) {
    flow_.y = toCoordinate(parseControlNumber(control.top));
    flow_.rowHeight = toCoordinate(height);
  }
  // Never goes down, even if a later control sets a higher top, because recomputeFlow and layout
  // take the dialog's own height from it.
  flow_.maxBottom = std::max(flow_.maxBottom, static_cast<std::int64_t>(toCoordinate(flow_.y + height)));
}

void DynamicDialog::moveControl(DynamicControl& control, int x, int y, std::int64_t width, std::int64_t height) {
  dialogWindows().setRect(control.outerWindow(),
                          {x, y, toCoordinate(x + toLength(width)), toCoordinate(y + toLength(height))});
  if (control.textBox) control.textBox->resizeTo(toLength(width), toLength(height));
}

// Places one control without advancing the flow, which recomputeFlow does itself after each
// control.
void DynamicDialog::placeControl(DynamicControl& control) {
  moveToItsPlace(control);
  placeAllAnchors();
}

void DynamicDialog::moveToItsPlace(DynamicControl& control) {
  int x = 0, y = 0;
  if (control.container != nullptr && control.container->type == "cell") {
    const EdgeRect cell = rectOf(*control.container);
    // The cell's size with its origin at 0, so x and y come out relative to the cell and not to
    // the client window.
    const EdgeRect inCell{0, 0, cell.width(), cell.height()};
    x = alignedLeftInRect(control, inCell);
    y = alignedTopInRect(control, inCell);
  } else {
    x = alignedLeft(control);
    y = alignedTop(control);
  }
  moveControl(control, x, y, flowWidth(control), resolveSizeText(control.height, referenceOf(control).height));
}

std::int64_t DynamicDialog::flowWidth(const DynamicControl& control) const {
  // Any rowWidth from 0 up was set by fitBarRow and wins over the control's own width; -1 means
  // that none was set.
  return control.rowWidth >= 0 ? control.rowWidth : resolveSizeText(control.width, referenceOf(control).width);
}

bool DynamicDialog::placeAllAnchors() {
  // Anchors that chase each other never settle: the passes are bounded.
  for (int pass = 0;; ++pass) {
    // Counted anew in each pass, so the answer is true only if the last pass neither moved nor
    // reported anything. recomputeFlow relies on that when it skips the anchors for later
    // controls.
    const int reports = anchorReports_;
    if (!applyAllAnchors()) return anchorReports_ == reports;
    if (pass + 1 >= kMaxAnchorPasses) {
      debugMessage("Dynamic Dialog anchors do not settle for: " + id_, true);
      return false;
    }
  }
}

EdgeRect DynamicDialog::controlsExtent() const {
  // From the origin: the top and left are at most 0, the bottom and right at least 0.
  EdgeRect extent;
  for (const auto& control : controls_) {
    const bool own = control.get() == verticalBar_ || control.get() == horizontalBar_;
    // A control inside a container is left out and only its container counts. The dialog's own
    // scroll bars are left out too, or they would call for themselves.
    if (own || control->container != nullptr || control->outerWindow() == 0) continue;
    const EdgeRect r = rectOf(*control);
    extent.left = std::min(extent.left, r.left);
    extent.top = std::min(extent.top, r.top);
    extent.right = std::max(extent.right, r.right);
    extent.bottom = std::max(extent.bottom, r.bottom);
  }
  return extent;
}

int DynamicDialog::controlsTop() const { return controlsExtent().top; }
int DynamicDialog::controlsBottom() const { return controlsExtent().bottom; }
int DynamicDialog::controlsLeft() const { return controlsExtent().left; }
int DynamicDialog::controlsRight() const { return controlsExtent().right; }

bool DynamicDialog::scrollClient(int position, bool horizontal) {
  int& kept = horizontal ? horizontalPosition_ : verticalPosition_;
  // Worked out in 64 bits, as the distance between two ints may not fit in one. Going from 30 to
  // 50 gives 20, and the children move by -20, against the direction of the scroll.
  const std::int64_t difference = static_cast<std::int64_t>(position) - kept;
  // False tells the caller that nothing moved.
  if (difference == 0) return false;
  kept = position;
  const int by = toCoordinate(-difference);
  dialogWindows().scrollChildren(clientWindow_, horizontal ? by : 0, horizontal ? 0 : by);
  return true;
}

}  // namespace kestrane
