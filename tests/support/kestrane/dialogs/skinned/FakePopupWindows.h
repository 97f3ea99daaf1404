#pragma once
// Test double for the skinned pop-ups' window side: windows numbered from 700, kept as records of
// their kind, rect, text and owner; the main window at (100, 100) of 1000 x 700 on a 1280 x 800
// work area. Tests act as the player through the owners' events (typing, keys, clicks on rows).
#include <map>
#include <string>
#include <vector>

#include "kestrane/dialogs/skinned/PopupWindows.h"

namespace kestrane::test {

class FakePopupWindows : public PopupWindows {
 public:
  enum class Kind { Popup, Field, KeyBox, List };
  struct Window {
    Kind kind = Kind::Popup;
    skin::WindowId popup = 0;
    std::string title;
    EdgeRect rect;
    std::string text;
    PopupWindowEvents* events = nullptr;
    ListView view;
  };

  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override {
    mainWindow = {100, 100, 1100, 800};
    workArea = {0, 0, 1280, 800};
    return true;
  }
  void enableMainWindow(bool enabled) override { mainEnabled = enabled; }
  void activateMainWindow() override { focused = 0; }

  skin::WindowId makePopup(const std::string& title, int x, int y, int width, int height, bool,
                           PopupWindowEvents* events) override {
    return add({Kind::Popup, 0, title, {x, y, x + width, y + height}, "", events, {}});
  }
  skin::WindowId createField(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::Field, popup, "", rect, "", events, {}});
  }
  skin::WindowId createKeyBox(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::KeyBox, popup, "", rect, "", events, {}});
  }
  skin::WindowId createList(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::List, popup, "", rect, "", events, {}});
  }
  // The skin host destroys the pop-up; its controls go with it.
  void forget(skin::WindowId popup) override {
    for (auto it = windows.begin(); it != windows.end();) {
      if (it->first == popup || it->second.popup == popup)
        it = windows.erase(it);
      else
        ++it;
    }
  }
  void place(skin::WindowId control, const EdgeRect& rect) override {
    if (Window* w = find(control)) w->rect = rect;
  }
  void setPopupTitle(skin::WindowId popup, const std::string& title) override {
    if (Window* w = find(popup)) w->title = title;
  }
  void resizePopup(skin::WindowId popup, int width, int height) override {
    Window* w = find(popup);
    if (w == nullptr) return;
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
    if (w->events != nullptr) w->events->onPopupResized(popup);
  }
  void focus(skin::WindowId window) override { focused = window; }
  void setText(skin::WindowId control, const std::string& text) override {
    if (Window* w = find(control)) w->text = text;
  }
  std::string text(skin::WindowId control) const override {
    auto it = windows.find(control);
    return it == windows.end() ? std::string() : it->second.text;
  }
  void showList(skin::WindowId list, const ListView& view) override {
    if (Window* w = find(list)) w->view = view;
  }
  int rowHeight(const skin::Font&) const override { return 20; }

  // The player's side.
  Window* find(skin::WindowId id) {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
  }
  // The first open window of that kind (in the pop-up titled so, when one is named).
  skin::WindowId first(Kind kind, const std::string& popupTitle = "") const {
    for (const auto& [id, w] : windows) {
      if (w.kind != kind) continue;
      if (popupTitle.empty()) return id;
      auto popup = windows.find(kind == Kind::Popup ? id : w.popup);
      if (popup != windows.end() && popup->second.title == popupTitle) return id;
    }
    return 0;
  }
  // Every field of the pop-up, in the order made.
  std::vector<skin::WindowId> fields(skin::WindowId popup) const {
    std::vector<skin::WindowId> out;
    for (const auto& [id, w] : windows) {
      if (w.kind == Kind::Field && w.popup == popup) out.push_back(id);
    }
    return out;
  }
  void type(skin::WindowId field, const std::string& text) {
    Window* w = find(field);
    if (w == nullptr) return;
    w->text = text;
    if (w->events != nullptr) w->events->onFieldChanged(field);
  }
  bool fieldKey(skin::WindowId field, FieldKey key) {
    Window* w = find(field);
    return w != nullptr && w->events != nullptr && w->events->onFieldKey(field, key);
  }
  void pressKey(skin::WindowId box, const platform::KeyStroke& stroke) {
    Window* w = find(box);
    if (w != nullptr && w->events != nullptr) w->events->onKeyCaptured(box, stroke);
  }
  void clickRow(skin::WindowId list, int row, bool doubleClick = false) {
    Window* w = find(list);
    if (w != nullptr && w->events != nullptr) w->events->onListRowClicked(list, row, doubleClick);
  }
  void closeByWindowManager(skin::WindowId popup) {
    Window* w = find(popup);
    if (w != nullptr && w->events != nullptr) w->events->onPopupClose(popup);
  }

  std::map<skin::WindowId, Window> windows;
  skin::WindowId focused = 0;
  bool mainEnabled = true;

 private:
  skin::WindowId add(Window window) {
    const skin::WindowId id = next_++;
    windows[id] = std::move(window);
    return id;
  }
  skin::WindowId next_ = 700;
};

}  // namespace kestrane::test
