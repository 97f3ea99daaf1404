#pragma once
// Test double for the window side of the text areas: an area is one of the fake primitives'
// windows with its events; a test paints it through a canvas as the paint handler would, and finds
// what was asked of it (the repaints gathered, the cursor, the mouse held, the drag image).
#include <algorithm>
#include <string>

#include "kestrane/link/streams/TextAreaWindows.h"
#include "support/kestrane/core/ui/FakeWindowPrimitives.h"

namespace kestrane::test {

struct FakeTextArea : FakeWindow {
  TextAreaEvents* events = nullptr;
  EdgeRect dirty;  // what waits to be painted (empty: nothing)
  int invalidations = 0;
};

// Ids of text areas, clear of the frame windows' fake ids.
class FakeTextAreaWindows : public TextAreaWindows, public FakeWindowPrimitives<FakeTextArea> {
 public:
  using Area = FakeTextArea;

  FakeTextAreaWindows() : FakeWindowPrimitives(5000) {}

  WindowId createTextArea(WindowId parent, const EdgeRect& rect, TextAreaEvents* events) override {
    const WindowId id = make(parent, rect);
    Area& made = records[id];
    made.shown = true;
    made.cursor = WindowCursor::Arrow;
    made.events = events;
    return id;
  }
  void invalidate(WindowId area, const EdgeRect& rect) override {
    Area* a = find(area);
    if (a == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return;
    ++a->invalidations;
    if (a->dirty.right <= a->dirty.left) {
      a->dirty = rect;
    } else {
      a->dirty = {std::min(a->dirty.left, rect.left), std::min(a->dirty.top, rect.top),
                  std::max(a->dirty.right, rect.right), std::max(a->dirty.bottom, rect.bottom)};
    }
  }
  // Areas sit at (100, 100) on the screen, wherever their frame windows are.
  skin::Point clientToScreen(WindowId, skin::Point p) const override { return {p.x + 100, p.y + 100}; }
  skin::Point screenToClient(WindowId, skin::Point p) const override { return {p.x - 100, p.y - 100}; }
  WindowId windowAt(skin::Point, const std::function<bool(WindowId)>& isTarget) const override {
    return pointerOver != 0 && isTarget(pointerOver) ? pointerOver : 0;
  }
  void showDragImage(const std::string& text, skin::Point screen) override {
    dragText = text;
    dragAt = screen;
  }
  void hideDragImage() override { dragText.clear(); }

  // The paint handler: the whole area, or what waits.
  void paint(WindowId area, TextCanvas& canvas, bool wholeArea = true) {
    Area* a = find(area);
    if (a == nullptr || a->events == nullptr) return;
    const EdgeRect all{0, 0, a->rect.width(), a->rect.height()};
    const EdgeRect rect = wholeArea ? all : a->dirty;
    a->dirty = {};
    a->events->onPaint(canvas, rect);
  }

  WindowId pointerOver = 0;
  std::string dragText;
  skin::Point dragAt;
};

}  // namespace kestrane::test
