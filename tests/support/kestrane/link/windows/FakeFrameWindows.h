#pragma once
// Test double for the window side of frames and panels: the fake primitives' windows with a kind,
// a title and the native controls of the windows panel. The main window (at the screen's origin)
// and its float area exist from the start; the cursor, the keyboard focus and the desktop are
// where the test puts them. Events go to the owners through
// the helpers at the end, as the real window side sends them.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/link/windows/FrameWindows.h"
#include "support/kestrane/core/ui/FakeWindowPrimitives.h"

namespace kestrane::test {

struct FakeFrameControl {
  bool checkBox = false;
  EdgeRect rect;
  std::string text;
  bool checked = false;
  bool enabled = true;
  std::string toolTip;
};

struct FakeFrameWindow : FakeWindow {
  FrameWindows::Kind kind = FrameWindows::Kind::Plain;
  std::string title;
  bool sizingBorder = false;
  bool maximized = false;
  std::optional<bool> maximizeAsked;  // a request the desktop has yet to carry out
  int flashes = 0;
  FrameWindowEvents* events = nullptr;
  std::map<int, FakeFrameControl> controls;
};

class FakeFrameWindows : public FrameWindows, public FakeWindowPrimitives<FakeFrameWindow> {
 public:
  using Window = FakeFrameWindow;
  using Control = FakeFrameControl;

  static constexpr WindowId kMain = 1;
  static constexpr WindowId kFloatArea = 2;

  // The float area lies at (0, 40) in the main window, with that size.
  FakeFrameWindows(int areaWidth = 1000, int areaHeight = 600) : FakeWindowPrimitives(100) {
    add(kMain, 0, {0, 0, areaWidth, areaHeight + 80}).shown = true;
    add(kFloatArea, kMain, {0, 40, areaWidth, 40 + areaHeight}).shown = true;
  }

  // --- FrameWindows
  WindowId mainWindow() const override { return kMain; }
  WindowId floatArea() const override { return kFloatArea; }
  EdgeRect rect(WindowId window) const override {
    ++rectQuestions;
    return FakeWindowPrimitives::rect(window);
  }

  WindowId createWindow(Kind kind, WindowId parent, const EdgeRect& rect, FrameWindowEvents* events) override {
    const WindowId id = make(parent, rect);
    Window& made = records[id];
    made.kind = kind;
    made.events = events;
    created.push_back(id);
    return id;
  }
  void setEvents(WindowId window, FrameWindowEvents* events) override {
    if (exists(window)) records[window].events = events;
  }

  void showChildren(WindowId window, bool shown) override {
    for (auto& [id, w] : records) {
      if (w.parent == window) w.shown = shown;
    }
  }
  void raise(WindowId window) override {
    if (!exists(window)) return;
    std::erase(zOrder, window);
    zOrder.push_back(window);
  }
  std::vector<WindowId> floatAreaChildren() const override {
    std::vector<WindowId> children;
    for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it) {
      if (records.at(*it).parent == kFloatArea) children.push_back(*it);
    }
    return children;
  }
  void setTitle(WindowId window, const std::string& text) override {
    if (exists(window)) records[window].title = text;
  }
  void setSizingBorder(WindowId window, bool on) override {
    if (exists(window)) records[window].sizingBorder = on;
  }
  void setMaximized(WindowId window, bool on) override {
    if (!exists(window)) return;
    if (maximizeLater)
      records[window].maximizeAsked = on;
    else
      records[window].maximized = on;
  }
  bool isMaximized(WindowId window) const override { return exists(window) && records.at(window).maximized; }
  void flash(WindowId window) override {
    if (exists(window)) ++records[window].flashes;
  }

  bool mouseCaptured() const override { return capture != 0; }
  WindowId windowUnderCursor() const override {
    ++pointerQuestions;
    return topmostAt(cursor);
  }
  EdgeRect desktopRect() const override { return desktop; }

  void createCheckBox(WindowId parent, int controlId, const EdgeRect& rect) override {
    if (!exists(parent)) return;
    Control& made = records[parent].controls[controlId];
    made.checkBox = true;
    made.rect = rect;
  }
  void createLabel(WindowId parent, int controlId, const EdgeRect& rect, const std::string& text) override {
    if (!exists(parent)) return;
    Control& made = records[parent].controls[controlId];
    made.rect = rect;
    made.text = text;
  }
  void destroyControl(WindowId parent, int controlId) override {
    if (exists(parent)) records[parent].controls.erase(controlId);
  }
  void setControlText(WindowId parent, int controlId, const std::string& text) override {
    if (Control* c = control(parent, controlId)) c->text = text;
  }
  void setChecked(WindowId parent, int controlId, bool checked) override {
    if (Control* c = control(parent, controlId)) c->checked = checked;
  }
  bool isChecked(WindowId parent, int controlId) const override {
    const Control* c = const_cast<FakeFrameWindows*>(this)->control(parent, controlId);
    return c != nullptr && c->checked;
  }
  void setControlEnabled(WindowId parent, int controlId, bool enabled) override {
    if (Control* c = control(parent, controlId)) c->enabled = enabled;
  }
  void setControlToolTip(WindowId parent, int controlId, const std::string& text) override {
    if (Control* c = control(parent, controlId)) c->toolTip = text;
  }
  void moveControl(WindowId parent, int controlId, const EdgeRect& rect) override {
    if (Control* c = control(parent, controlId)) c->rect = rect;
  }

  // --- for the tests
  Control* control(WindowId parent, int controlId) {
    auto w = records.find(parent);
    if (w == records.end()) return nullptr;
    auto c = w->second.controls.find(controlId);
    return c == w->second.controls.end() ? nullptr : &c->second;
  }
  FrameWindowEvents* events(WindowId window) const { return exists(window) ? records.at(window).events : nullptr; }
  // The windows created with that kind that still exist, oldest first.
  std::vector<WindowId> windowsOf(Kind kind) const {
    std::vector<WindowId> found;
    for (WindowId id : created) {
      if (exists(id) && records.at(id).kind == kind) found.push_back(id);
    }
    return found;
  }

  // The user clicks a check box: it flips, and its window hears of it.
  void clickCheckBox(WindowId parent, int controlId) {
    Control* c = control(parent, controlId);
    if (c == nullptr || !c->enabled) return;
    c->checked = !c->checked;
    if (FrameWindowEvents* e = events(parent)) e->onCheckBox(controlId, c->checked);
  }
  // The pointer moves to a screen point (the window holding the mouse, if any, hears it).
  // The window the pointer was over hears it leave, as the desktop tells it.
  void moveCursor(skin::Point to, WindowId over = 0) {
    cursor = to;
    if (pointerOver != over)
      if (FrameWindowEvents* e = events(pointerOver)) e->onMouseLeave();
    pointerOver = over;
    const WindowId target = capture != 0 ? capture : over;
    if (FrameWindowEvents* e = events(target)) e->onMouseMove(to);
  }
  // The desktop maximizes or restores a top-level window (carrying out what was asked, or on its
  // own), and its owner hears of it.
  void desktopMaximizes(WindowId window, bool on) {
    if (!exists(window)) return;
    records[window].maximized = on;
    records[window].maximizeAsked.reset();
    if (FrameWindowEvents* e = events(window)) e->onMaximizeChanged(on);
  }
  // The left button goes up over the screen point.
  void release(skin::Point at) {
    cursor = at;
    if (FrameWindowEvents* e = events(capture)) e->onMouseRelease();
  }

  // How often the window system was asked what lies under the cursor, and where a window is.
  mutable int pointerQuestions = 0;
  mutable int rectQuestions = 0;
  // Maximize requests wait for desktopMaximizes, as a real desktop carries them out later.
  bool maximizeLater = false;
  WindowId pointerOver = 0;
  EdgeRect desktop{0, 0, 1920, 1080};
  std::vector<WindowId> created;

 private:
  WindowId topmostAt(skin::Point p) const {
    WindowId best = 0;
    int bestDepth = -1;
    std::size_t bestZ = 0;
    for (std::size_t z = 0; z < zOrder.size(); ++z) {
      const WindowId id = zOrder[z];
      if (id == kMain || id == kFloatArea || !visible(id)) continue;
      const EdgeRect r = screenRect(id);
      if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
      // Top-level windows lie above the main window's children; among equals the later raised.
      const int depth = records.at(id).parent == 0 ? 1 : 0;
      if (depth > bestDepth || (depth == bestDepth && z >= bestZ)) {
        best = id;
        bestDepth = depth;
        bestZ = z;
      }
    }
    return best;
  }
};

}  // namespace kestrane::test
