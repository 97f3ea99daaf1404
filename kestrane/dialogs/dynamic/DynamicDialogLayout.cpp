// Laying the controls out for a size: the flow, then what follows the size (right and centre
// alignment, percent sizes and positions, anchors), then the dialog's own scroll bars, which take
// room and so may need another pass.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/dynamic/BarRow.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"

namespace kestrane {
namespace {

// The alignments whose horizontal place depends on the width.
bool followsWidth(std::string_view align) {
  // The alignments left out, the empty one included, count from the left edge, so a new width does
  // not move them. The six here are the ones horizontalSide maps to End or Middle, and the two
  // lists must stay in step.
  return align == "ne" || align == "e" || align == "se" || align == "center" || align == "s" || align == "n";
}

// Keeps the top left corner where it is and changes only the right and bottom edges. A negative
// side becomes 0, so the rectangle is never turned inside out.
void setSize(WindowId window, int width, int height) {
  DialogWindows& windows = dialogWindows();
  const EdgeRect r = windows.rect(window);
  windows.setRect(window, {r.left, r.top, r.left + std::max(width, 0), r.top + std::max(height, 0)});
}

}  // namespace

// storingSize_ is up just while resizeTo runs, so code reached from that call can tell a size
// being stored from other resizes. Both windows take the size afterwards.
void DynamicDialog::storeSize(int width, int height) {
  storingSize_ = true;
  resizeTo(width, height);
  storingSize_ = false;
  setSize(outerWindow_, width, height);
  setSize(clientWindow_, width, height);
}

void DynamicDialog::recomputeFlow(int width, int height) {
  // The flow starts from nothing each time, as the places of an earlier run must not push this one
  // down. The bar row is fitted before any control is placed because flowWidth reads the rowWidth
  // it leaves.
  flow_ = Flow{};
  if (isBar()) fitBarRow(width);
  // Once the anchors are at rest and said nothing, a control that they do not depend on is placed
  // without another pass over them: it would move nothing and say nothing.
  bool anchorsQuiet = false;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    DynamicControl& control = *controls_[i];
    // The dialog's own bars are placed by updateScrollBars.
    if (&control == verticalBar_ || &control == horizontalBar_) continue;
    // The order of the three steps counts. Placing may wrap the flow to a new row, the anchors may
    // then resize a cell that the control is measured against, and advanceFlow reads flow_.x as
    // the start of this control, so it comes last.
    moveToItsPlace(control);
    if (!anchorsQuiet || anchorsDependOn(control)) anchorsQuiet = placeAllAnchors();
    advanceFlow(control);
  }
  // A negative height asks for the height the controls need. If the lowest control ends at 180 and
  // the default is 100, the dialog becomes 180 high; with controls ending at 60 it stays at 100.
  if (height < 0) {
    const std::int64_t used = std::max<std::int64_t>(flow_.maxBottom, parseControlNumber(defaultControlHeight_));
    storeSize(width, toLength(used));
  }
}

void DynamicDialog::layout(std::string_view widthText, std::string_view heightText) {
  guarded(kGuardLayout, [&] {
    DialogWindows& windows = dialogWindows();
    needVerticalBar_ = needHorizontalBar_ = false;
    // The window is hidden while its controls move, and is shown again at the end only if it was
    // shown before.
    const bool wasShown = outerWindow_ != 0 && windows.isShown(outerWindow_);
    if (wasShown) windows.show(outerWindow_, false);

    const int width = toLength(parseControlNumber(widthText));
    std::int64_t height = parseControlNumber(heightText);
    setSize(outerWindow_, width, toLength(height));
    setSize(clientWindow_, width, toLength(height));
    // Any negative height arrives as -1, which tells recomputeFlow to find the height itself, and
    // a huge one is held to what an int can carry.
    recomputeFlow(width, static_cast<int>(std::clamp<std::int64_t>(height, -1, INT32_MAX)));
    // recomputeFlow got its height by value, so the same choice is made again here. From now on h
    // is fixed: the passes below change the client window's room, not the dialog's height.
    if (height < 0) height = std::max<std::int64_t>(flow_.maxBottom, parseControlNumber(defaultControlHeight_));
    const int h = toLength(height);

    // Each pass lays out for the bars that the last one found necessary, then asks again. If
    // controls reach 260 in a dialog 200 high, pass 0 finds a vertical bar, and pass 1 lays out in
    // a narrower client. That may push a control past the right edge and call for a third pass. A
    // bar dialog ends after pass 0, as updateScrollBars leaves both flags false for it.
    for (int pass = 0;; ++pass) {
      // With a limit of 3, passes 0, 1 and 2 run and the message comes at the fourth start. A bar
      // may take the very room that made it necessary, so the two answers could otherwise
      // alternate for ever.
      if (pass > kMaxLayoutPasses - 1) {
        debugMessage("Dynamic Dialog detected an infinite layout loop for: " + id_, true);
        break;
      }
      const bool vertical = needVerticalBar_;
      const bool horizontal = needHorizontalBar_;
      const int clientWidth = vertical ? std::max(width - kScrollBarSize, 0) : width;
      const int clientHeight = horizontal ? std::max(h - kScrollBarSize, 0) : h;
      setSize(clientWindow_, clientWidth, clientHeight);
      // On the first pass no bar takes room, and the flow made before the loop still stands.
      if (vertical || horizontal) recomputeFlow(clientWidth, clientHeight);
      setSize(outerWindow_, width, h);
      // Percent sizes and right or centre alignment need the final client size, anchors need the
      // controls those have moved, and the scroll bars measure the extent that results. Another
      // order would measure places that are about to change.
      passOverControls(clientRect());
      applyAllAnchors();
      updateScrollBars();
      if (needVerticalBar_ == vertical && needHorizontalBar_ == horizontal) break;
    }
    if (wasShown) windows.show(outerWindow_, true);
  });
}

void DynamicDialog::fitBarRow(int width) {
  std::vector<DynamicControl*> row;
  std::vector<BarRowItem> items;
  for (const auto& owned : controls_) {
    DynamicControl& control = *owned;
    // Reset before the test below, so that a control which has left the row also loses its old
    // fitted width; -1 makes flowWidth go back to the control's own width.
    control.rowWidth = -1;
    const bool own = &control == verticalBar_ || &control == horizontalBar_;
    // Only controls that take their place from the flow share the row: no container, no left of
    // their own, and a window to place.
    if (own || control.container != nullptr || !control.left.empty() || control.outerWindow() == 0) continue;
    const std::int64_t given = resolveSizeText(control.width, referenceOf(control).width);
    // What a label or a link shows is its text; anything else needs all of its width (a separator
    // shows the room it takes).
    std::int64_t least = given;
    SkinElement* element = control.skinElement;
    static constexpr std::string_view kTextual[] = {"label", "link", "menuLink", "customMenuLink"};
    const bool textual = element != nullptr && !isPercentText(control.width) &&
                         std::find(std::begin(kTextual), std::end(kTextual), control.type) != std::end(kTextual);
    if (textual) {
      int textWidth = 0, textHeight = 0, minimumWidth = 0, minimumHeight = 0;
      element->textExtent(control.value, textWidth, textHeight);
      element->minimumSize(minimumWidth, minimumHeight);
      // For a text 40 wide in an element whose minimum width is 6, least is 46, however much wider
      // the control was given.
      least = static_cast<std::int64_t>(textWidth) + minimumWidth;
    }
    row.push_back(&control);
    items.push_back({given, least, textual});
  }
  const std::vector<std::int64_t> widths = barRowWidths(items, width, kFlowGap);
  for (std::size_t i = 0; i < row.size(); ++i) {
    // row and items were filled in step, so one index serves all three lists. A width that did not
    // change is not stored, and rowWidth stays -1.
    if (widths[i] != items[i].width) row[i]->rowWidth = widths[i];
  }
}

void DynamicDialog::passOverControls(const EdgeRect& client) {
  DialogWindows& windows = dialogWindows();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    DynamicControl& control = *controls_[i];
    if (&control == verticalBar_ || &control == horizontalBar_) continue;
    const WindowId window = control.outerWindow();
    if (window == 0) continue;
    EdgeRect r = windows.rect(window);
    // The test for a left also keeps alignedLeftInRect out of its flow branch, which could wrap
    // the flow long after it was laid out. With a client 200 wide, a control 50 wide, alignment
    // "ne" and left -10, x is 200 - 50 - 10 = 140.
    if (followsWidth(control.align) && control.container == nullptr && !control.left.empty()) {
      const int x = alignedLeftInRect(control, client);
      r = {x, r.top, x + r.width(), r.bottom};
      windows.setRect(window, r);
    }
    // Here r already holds the aligned place, and the top left corner stays put while the size
    // changes. A width of "50%" in a client 300 wide gives 150; a side without a percent keeps its
    // present length.
    if (isPercentText(control.width) || isPercentText(control.height)) {
      const int w = isPercentText(control.width) ? toLength(resolveSizeText(control.width, client.width())) : r.width();
      const int h =
          isPercentText(control.height) ? toLength(resolveSizeText(control.height, client.height())) : r.height();
      r = {r.left, r.top, r.left + w, r.top + h};
      windows.setRect(window, r);
    }
    // Positions come after sizes, so the move carries the new width and height along.
    if (isPercentText(control.left) || isPercentText(control.top)) {
      const int x = isPercentText(control.left) ? toCoordinate(resolveSizeText(control.left, client.width())) : r.left;
      const int y = isPercentText(control.top) ? toCoordinate(resolveSizeText(control.top, client.height())) : r.top;
      r = {x, y, x + r.width(), y + r.height()};
      windows.setRect(window, r);
    }
    if (control.type == "progressBar") updateProgressBar(control);
    if (control.type == "timer") spanBarNumber(control);
  }
}

void DynamicDialog::updateScrollBars() {
  // A bar's row is lower than a scroll bar, which would lie over its text.
  if (isBar()) return;
  // The positions go back to 0 together with the "0" that placeBar writes as each bar's value, so
  // the bars and the client agree.
  needVerticalBar_ = needHorizontalBar_ = false;
  verticalPosition_ = horizontalPosition_ = 0;
  auto dropCorner = [this] {
    if (!corner_) return;
    // corner_ is emptied before the release, so code that runs during it no longer finds the
    // corner.
    std::unique_ptr<DynamicControl> corner = std::move(corner_);
    releaseControl(*corner);
  };
  if (clientWindow_ == 0) {
    removeControl(verticalBar_);
    removeControl(horizontalBar_);
    dropCorner();
    return;
  }
  DialogWindows& windows = dialogWindows();
  const EdgeRect client = clientRect();
  const EdgeRect extent = controlsExtent();
  const EdgeRect outer = windows.rect(outerWindow_);
  const int outerWidth = outer.width();
  const int outerHeight = outer.height();

  // One own bar, at an edge of the outer window (it does not scroll with the client window). It is
  // made once and kept while the dialog needs it: every layout moves and re-ranges it, as a flood
  // of zooms would otherwise leave a pile of windows waiting to be destroyed.
  auto placeBar = [&](DynamicControl*& bar, bool horizontal, int min, int max) {
    const EdgeRect rect = horizontal ? EdgeRect{0, outerHeight - kScrollBarSize, outerWidth, outerHeight}
                                     : EdgeRect{outerWidth - kScrollBarSize, 0, outerWidth, outerHeight};
    const bool made = bar == nullptr;
    auto fresh = made ? std::make_unique<DynamicControl>() : nullptr;
    // b stays valid after fresh is moved into the control list, because only the pointer moves and
    // not the control it points to.
    DynamicControl& b = made ? *fresh : *bar;
    b.type = horizontal ? "hScrollBar" : "vScrollBar";
    b.id = id_ + (horizontal ? "_HSB" : "_VSB");
    b.value = b.valueCopy = "0";
    b.min = numberText(min);
    b.max = numberText(max);
    b.dialog = this;
    b.left = numberText(rect.left);
    b.top = numberText(rect.top);
    b.width = numberText(rect.width());
    b.height = numberText(rect.height());
    if (made) {
      b.window = windows.createSurface(outerWindow_, rect, this);
      windows.show(b.window, true);
    } else {
      windows.setRect(b.window, rect);
    }
    setScrollRange(b, "Scrollbar");
    b.scroll.page = horizontal ? outerWidth : outerHeight;
    // A new bar joins the controls only when its window and range are set. The member pointer is
    // filled before skinning, so from then on the layout loops know it as an own bar and skip it.
    if (made) {
      registerWindow(b.window, b);
      bar = &appendControl(std::move(fresh));
      skinControl(*bar);
    }
    applyScrollState(*bar);
  };

  // Controls that end exactly at the client's edge need no bar. The range starts at extent.top,
  // which is 0 or less, so controls placed above the origin can be reached too.
  if (extent.bottom > client.height()) {
    needVerticalBar_ = true;
    placeBar(verticalBar_, false, extent.top, extent.bottom);
  } else {
    removeControl(verticalBar_);
  }
  if (extent.right > client.width()) {
    needHorizontalBar_ = true;
    placeBar(horizontalBar_, true, extent.left, extent.right);
  } else {
    removeControl(horizontalBar_);
  }
  if (verticalBar_ == nullptr || horizontalBar_ == nullptr) {
    dropCorner();
    return;
  }
  // With both bars up, each covers a strip of the other's direction, so both ranges grow by a
  // bar's thickness to let the last controls scroll clear. The text in max is kept equal to the
  // number.
  for (DynamicControl* bar : {verticalBar_, horizontalBar_}) {
    bar->scroll.maximum += kScrollBarSize;
    bar->max = numberText(bar->scroll.maximum);
    applyScrollState(*bar);
  }
  // Each bar gives up its far end, leaving a square for the corner piece. Were bars 10 thick in a
  // 300 by 200 window, they would end at 290 and 190, where the corner begins.
  setSize(horizontalBar_->window, std::max(outerWidth - kScrollBarSize, 0), kScrollBarSize);
  setSize(verticalBar_->window, kScrollBarSize, std::max(outerHeight - kScrollBarSize, 0));
  const int left = outerWidth - kScrollBarSize;
  const int top = outerHeight - kScrollBarSize;
  const EdgeRect cornerRect{left, top, left + kScrollBarSize, top + kScrollBarSize};
  const bool made = !corner_;
  // The corner is held by corner_ and not appended to the controls, so it neither flows nor counts
  // in the extent.
  if (made) corner_ = std::make_unique<DynamicControl>();
  DynamicControl& corner = *corner_;
  corner.type = "image";
  corner.id = id_ + "_SBC";
  corner.skin = "scrollCorner";
  corner.dialog = this;
  corner.left = numberText(left);
  corner.top = numberText(top);
  corner.width = corner.height = numberText(kScrollBarSize);
  if (!made) {
    windows.setRect(corner.window, cornerRect);
    return;
  }
  corner.window = windows.createSurface(outerWindow_, cornerRect, this);
  windows.show(corner.window, true);
  registerWindow(corner.window, corner);
  skinControl(corner);
}

}  // namespace kestrane
