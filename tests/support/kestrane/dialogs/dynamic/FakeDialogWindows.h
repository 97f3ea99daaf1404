#pragma once
// Test double for the window side of the server's dialogs: windows are rectangles in a tree (a
// parent that is not one of its own, a frame's window, counts as a root at the origin); edit
// fields keep their text; pictures "decode" when the bytes start with their format's signature.
// The cursor, the keyboard focus and the mouse capture are where the test puts them. With an
// engine, a window's size lays its bound skin copy out, as the real renderer does. Events go to
// the owners through the helpers at the end, as the real window side sends them.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "kestrane/skin/Engine.h"

namespace kestrane::test {

class FakeDialogWindows : public DialogWindows {
 public:
  struct Window {
    WindowId parent = 0;
    EdgeRect rect;
    bool shown = false;
    bool edit = false;
    bool numbersOnly = false;
    std::string text;
    int maxLength = 0;
    skin::Font font;
    ColorRef textColor = kNoColor;
    ColorRef background = kNoColor;
    DialogCursor cursor = DialogCursor::Default;
    std::string picture;
    DialogWindowEvents* events = nullptr;
    int refreshes = 0;
  };

  explicit FakeDialogWindows(skin::Engine* engine = nullptr) : engine_(engine) {}

  // --- DialogWindows
  WindowId createSurface(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events) override {
    return make(parent, rect, events, false, false);
  }
  WindowId createEdit(WindowId parent, const EdgeRect& rect, bool numbersOnly, DialogWindowEvents* events) override {
    const WindowId id = make(parent, rect, events, true, numbersOnly);
    windows_[id].shown = true;
    return id;
  }
  void destroyWindow(WindowId window) override {
    if (!exists(window)) return;
    std::vector<WindowId> doomed{window};
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      for (const auto& [id, w] : windows_) {
        if (w.parent == doomed[i]) doomed.push_back(id);
      }
    }
    for (WindowId id : doomed) {
      windows_.erase(id);
      if (capture == id) capture = 0;
      if (focus == id) focus = 0;
      destroyed.push_back(id);
    }
  }
  void setParent(WindowId window, WindowId parent) override {
    if (!exists(window) || parent == window) return;
    for (WindowId p = parent; p != 0 && exists(p); p = windows_.at(p).parent) {
      if (p == window) return;
    }
    windows_[window].parent = parent;
  }
  WindowId parentOf(WindowId window) const override { return exists(window) ? windows_.at(window).parent : 0; }

  EdgeRect rect(WindowId window) const override {
    ++rectQuestions;
    return exists(window) ? windows_.at(window).rect : EdgeRect{};
  }
  void setRect(WindowId window, const EdgeRect& rect) override {
    if (!exists(window)) return;
    windows_[window].rect = rect;
    layOut(window);
  }
  EdgeRect screenRect(WindowId window) const override {
    const EdgeRect r = rect(window);
    const skin::Point origin = clientToScreen(parentOf(window), {0, 0});
    return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  }
  void show(WindowId window, bool shown) override {
    if (exists(window)) windows_[window].shown = shown;
  }
  bool isShown(WindowId window) const override { return exists(window) && windows_.at(window).shown; }
  void lower(WindowId window) override { lowered.push_back(window); }
  void scrollChildren(WindowId window, int dx, int dy) override {
    for (auto& [id, w] : windows_) {
      if (w.parent == window) w.rect = {w.rect.left + dx, w.rect.top + dy, w.rect.right + dx, w.rect.bottom + dy};
    }
  }
  void refresh(WindowId window) override {
    if (exists(window)) ++windows_[window].refreshes;
  }
  void setCursor(WindowId window, DialogCursor cursor) override {
    if (exists(window)) windows_[window].cursor = cursor;
  }
  void setBackgroundColor(WindowId window, ColorRef color) override {
    if (exists(window)) windows_[window].background = color;
  }

  std::string text(WindowId window) const override { return exists(window) ? windows_.at(window).text : ""; }
  void setText(WindowId window, const std::string& text) override {
    if (exists(window)) windows_[window].text = text;
  }
  void setEditFont(WindowId window, const skin::Font& font) override {
    if (exists(window)) windows_[window].font = font;
  }
  void setEditColors(WindowId window, ColorRef text, ColorRef background) override {
    if (!exists(window)) return;
    windows_[window].textColor = text;
    windows_[window].background = background;
  }
  void setMaxLength(WindowId window, int length) override {
    if (exists(window)) windows_[window].maxLength = length;
  }
  int textHeight(const skin::Font& font) const override { return font.size + 3; }

  bool setPicture(WindowId window, const std::string& bytes, PictureFormat format) override {
    if (!exists(window)) return false;
    const char* signature = format == PictureFormat::Bmp ? "BM" : format == PictureFormat::Gif ? "GIF8" : "\xFF\xD8";
    if (!bytes.starts_with(signature)) return false;
    windows_[window].picture = bytes;
    return true;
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
    for (WindowId w = focus; w != 0 && exists(w); w = windows_.at(w).parent) {
      if (w == window) return true;
    }
    return false;
  }

  // --- what the test reads
  bool exists(WindowId window) const { return windows_.count(window) != 0; }
  const Window& window(WindowId id) const { return windows_.at(id); }
  std::vector<WindowId> children(WindowId parent) const {
    std::vector<WindowId> out;
    for (const auto& [id, w] : windows_) {
      if (w.parent == parent) out.push_back(id);
    }
    return out;
  }
  std::size_t count() const { return windows_.size(); }
  skin::Point clientToScreen(WindowId window, skin::Point p) const {
    for (WindowId w = window; w != 0 && exists(w); w = windows_.at(w).parent) {
      p.x += windows_.at(w).rect.left;
      p.y += windows_.at(w).rect.top;
    }
    return p;
  }

  // --- input, as the real window side reports it
  void leftDown(WindowId window) {
    if (auto* e = eventsOf(window)) e->onLeftDown(window);
  }
  void leftUp(WindowId window) {
    if (auto* e = eventsOf(window)) e->onLeftUp(window);
  }
  void rightDown(WindowId window) {
    if (auto* e = eventsOf(window)) e->onRightDown(window);
  }
  bool wheel(WindowId window, int delta, int linesPerNotch = 3) {
    auto* e = eventsOf(window);
    return e != nullptr && e->onWheel(window, delta, linesPerNotch);
  }
  DialogCursor cursorOver(WindowId window) {
    auto* e = eventsOf(window);
    return e != nullptr ? e->cursorFor(window, cursor) : DialogCursor::Default;
  }
  // The user types: the field takes the text (within its limit) and tells its owner.
  void type(WindowId window, const std::string& text) {
    if (!exists(window)) return;
    Window& w = windows_[window];
    w.text = w.maxLength > 0 && static_cast<int>(text.size()) > w.maxLength ? text.substr(0, w.maxLength) : text;
    if (w.events != nullptr) w.events->onEditChanged(window);
  }
  // A paste, which the field takes whole (its limit counts for typing only), then the owner hears.
  void paste(WindowId window, const std::string& text) {
    if (!exists(window)) return;
    windows_[window].text += text;
    if (auto* e = eventsOf(window)) {
      e->onEditChanged(window);
      e->onEditPasted(window);
    }
  }
  bool key(WindowId window, EditKey key) {
    auto* e = eventsOf(window);
    return e != nullptr && e->onEditKey(window, key);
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

 private:
  WindowId make(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events, bool edit, bool numbersOnly) {
    const WindowId id = nextId_++;
    Window& w = windows_[id];
    w.parent = parent;
    w.rect = rect;
    w.events = events;
    w.edit = edit;
    w.numbersOnly = numbersOnly;
    if (exists(parent)) w.background = windows_.at(parent).background;
    return id;
  }
  DialogWindowEvents* eventsOf(WindowId window) const { return exists(window) ? windows_.at(window).events : nullptr; }
  void layOut(WindowId window) {
    if (engine_ == nullptr) return;
    const EdgeRect r = windows_.at(window).rect;
    engine_->resize(window, {std::max(r.width(), 0), std::max(r.height(), 0)});
  }

  skin::Engine* engine_;
  std::map<WindowId, Window> windows_;
  WindowId nextId_ = 1000000;
};

}  // namespace kestrane::test
