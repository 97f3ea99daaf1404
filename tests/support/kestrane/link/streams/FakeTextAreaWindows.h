#pragma once
// Test double for the window side of the text areas: an area is a rectangle with its events; a
// test paints it through a canvas as the paint handler would, and finds what was asked of it (the
// repaints gathered, the cursor, the mouse held, the drag image).
#include <algorithm>
#include <map>
#include <string>

#include "kestrane/link/streams/TextAreaWindows.h"

namespace kestrane::test {

class FakeTextAreaWindows : public TextAreaWindows {
 public:
  struct Area {
    WindowId parent = 0;
    EdgeRect rect;
    TextAreaEvents* events = nullptr;
    EdgeRect dirty;  // what waits to be painted (empty: nothing)
    int invalidations = 0;
    Cursor cursor = Cursor::Arrow;
  };

  // Ids of text areas, clear of the frame windows' fake ids.
  WindowId createTextArea(WindowId parent, const EdgeRect& rect, TextAreaEvents* events) override {
    const WindowId id = nextId_++;
    areas[id] = {parent, rect, events, {}, 0, Cursor::Arrow};
    return id;
  }
  void destroyTextArea(WindowId area) override { areas.erase(area); }
  void setRect(WindowId area, const EdgeRect& rect) override {
    if (auto* a = find(area)) a->rect = rect;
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
  void setCursor(WindowId area, Cursor cursor) override {
    if (auto* a = find(area)) a->cursor = cursor;
  }
  void captureMouse(WindowId area) override { captured = area; }
  void releaseMouse(WindowId area) override {
    if (captured == area) captured = 0;
  }
  // Areas sit at (100, 100) on the screen.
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
  Area* find(WindowId area) {
    auto it = areas.find(area);
    return it == areas.end() ? nullptr : &it->second;
  }

  std::map<WindowId, Area> areas;
  WindowId captured = 0;
  WindowId pointerOver = 0;
  std::string dragText;
  skin::Point dragAt;

 private:
  WindowId nextId_ = 5000;
};

}  // namespace kestrane::test
