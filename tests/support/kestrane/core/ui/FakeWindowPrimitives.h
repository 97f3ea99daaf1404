#pragma once
// Test double for the window primitives, which every fake window side builds on: windows are
// rectangles in a tree (a parent this side does not know counts as a root at the screen's
// origin), with a z-order among siblings, a shown flag, a cursor, a background and a count of
// repaints. The mouse capture, the keyboard focus, the pointer and the screen are where the test
// puts them. A side's fake keeps its own fields in Record, which derives from FakeWindow. With an
// engine, a window's size lays its bound skin copy out, as the real renderer does.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/skin/Engine.h"

namespace kestrane::test {

struct FakeWindow {
  WindowId parent = 0;
  EdgeRect rect;
  bool shown = false;
  WindowCursor cursor = WindowCursor::Default;
  ColorRef background = kNoColor;
  int refreshes = 0;
};

template <class Record>
class FakeWindowPrimitives : public virtual WindowPrimitives {
 public:
  // --- WindowPrimitives
  void destroyWindow(WindowId window) override {
    if (!exists(window)) return;
    std::vector<WindowId> doomed{window};
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      if (auto kids = children_.find(doomed[i]); kids != children_.end())
        doomed.insert(doomed.end(), kids->second.begin(), kids->second.end());
    }
    for (WindowId id : doomed) {
      forgetChild(id);
      children_.erase(id);
      records.erase(id);
      std::erase(zOrder, id);
      if (capture == id) capture = 0;
      if (focus == id) focus = 0;
      destroyed.push_back(id);
    }
  }
  // Never under the window itself or one of its children.
  void setParent(WindowId window, WindowId parent) override {
    if (!exists(window) || parent == window) return;
    for (WindowId p = parent; p != 0 && exists(p); p = records.at(p).parent) {
      if (p == window) return;
    }
    forgetChild(window);
    records[window].parent = parent;
    children_[parent].insert(window);
  }
  WindowId parentOf(WindowId window) const override { return exists(window) ? records.at(window).parent : 0; }

  EdgeRect rect(WindowId window) const override {
    ++rectQuestions;
    return exists(window) ? records.at(window).rect : EdgeRect{};
  }
  void setRect(WindowId window, const EdgeRect& rect) override {
    if (!exists(window)) return;
    records[window].rect = rect;
    if (engine_ != nullptr) engine_->resize(window, {std::max(rect.width(), 0), std::max(rect.height(), 0)});
  }
  EdgeRect screenRect(WindowId window) const override {
    const EdgeRect r = rect(window);
    const skin::Point origin = clientToScreen(parentOf(window), {0, 0});
    return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  }
  skin::Point clientToScreen(WindowId window, skin::Point p) const override {
    for (WindowId w = window; w != 0 && exists(w); w = records.at(w).parent) {
      p.x += records.at(w).rect.left;
      p.y += records.at(w).rect.top;
    }
    return p;
  }
  skin::Point screenToClient(WindowId window, skin::Point p) const override {
    const skin::Point origin = clientToScreen(window, {0, 0});
    return {p.x - origin.x, p.y - origin.y};
  }
  void show(WindowId window, bool shown) override {
    if (exists(window)) records[window].shown = shown;
  }
  bool isShown(WindowId window) const override { return exists(window) && records.at(window).shown; }
  void lower(WindowId window) override {
    lowered.push_back(window);
    if (!exists(window)) return;
    std::erase(zOrder, window);
    zOrder.insert(zOrder.begin(), window);
  }
  void refresh(WindowId window) override {
    if (exists(window)) ++records[window].refreshes;
  }
  void setCursor(WindowId window, WindowCursor cursor) override {
    if (exists(window)) records[window].cursor = cursor;
  }
  void setBackgroundColor(WindowId window, ColorRef color) override {
    if (exists(window)) records[window].background = color;
  }

  void captureMouse(WindowId window) override { capture = window; }
  void releaseMouse(WindowId window) override {
    if (capture == window) capture = 0;
  }
  bool hasCapture(WindowId window) const override { return window != 0 && capture == window; }
  skin::Point cursorPosition() const override { return cursor; }
  void setCursorPosition(skin::Point screen) override {
    cursor = screen;
    warps.push_back(screen);
  }
  skin::Size screenSize() const override { return screen; }
  void setFocus(WindowId window) override { focus = window; }
  WindowId focusWindow() const override { return focus; }
  bool focusInside(WindowId window) const override {
    for (WindowId w = focus; w != 0 && exists(w); w = records.at(w).parent) {
      if (w == window) return true;
    }
    return false;
  }

  // --- what the test reads
  bool exists(WindowId window) const { return records.count(window) != 0; }
  const Record& window(WindowId id) const { return records.at(id); }
  Record* find(WindowId window) {
    auto it = records.find(window);
    return it == records.end() ? nullptr : &it->second;
  }
  std::vector<WindowId> children(WindowId parent) const {
    auto kids = children_.find(parent);
    return kids == children_.end() ? std::vector<WindowId>{}
                                   : std::vector<WindowId>(kids->second.begin(), kids->second.end());
  }
  std::size_t count() const { return records.size(); }
  // Shown, and every window it lies in shown too.
  bool visible(WindowId window) const {
    for (WindowId w = window; w != 0; w = records.at(w).parent) {
      if (!exists(w) || !records.at(w).shown) return false;
    }
    return true;
  }

  WindowId capture = 0;
  WindowId focus = 0;
  skin::Point cursor;
  skin::Size screen{1280, 800};
  // How often a window's rectangle was asked for.
  mutable long rectQuestions = 0;
  std::vector<WindowId> destroyed;
  std::vector<WindowId> lowered;
  std::vector<skin::Point> warps;

 protected:
  // Ids count up from firstId, clear of the other fake sides' ids.
  explicit FakeWindowPrimitives(WindowId firstId, skin::Engine* engine = nullptr) : engine_(engine), nextId_(firstId) {}

  // A new window on top of its siblings.
  WindowId make(WindowId parent, const EdgeRect& rect) {
    const WindowId id = nextId_++;
    add(id, parent, rect);
    return id;
  }
  Record& add(WindowId id, WindowId parent, const EdgeRect& rect) {
    Record& made = records[id];
    made.parent = parent;
    made.rect = rect;
    children_[parent].insert(id);
    zOrder.push_back(id);
    return made;
  }

  std::map<WindowId, Record> records;
  std::vector<WindowId> zOrder;  // bottom first

 private:
  void forgetChild(WindowId window) {
    auto it = records.find(window);
    if (it == records.end()) return;
    if (auto kids = children_.find(it->second.parent); kids != children_.end()) {
      kids->second.erase(window);
      if (kids->second.empty()) children_.erase(kids);
    }
  }

  // The children of each window, made or moved there (by id, as the records are).
  std::map<WindowId, std::set<WindowId>> children_;
  skin::Engine* engine_;
  WindowId nextId_;
};

}  // namespace kestrane::test
