/*
 * Holds pop-ups and their controls as records in one map, found by window id. The client's calls
 * read or change the records; the player's helpers look up a record and call the events object
 * stored in it, directly and before they return. A control is tied to its pop-up only by the
 * pop-up's id in its record, which forget, first and fields go by. An id without a record changes
 * no record and raises no event, and reads back as empty text and a 0, 0 selection.
 */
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
  enum class Kind { Popup, Field, KeyBox, KeySink, List, Editor };
  // The make functions fill this by position, from kind to shown, and leave pointer at its
  // default. A field added or moved before pointer shifts those lists, so change them together.
  struct Window {
    Kind kind = Kind::Popup;
    // 0 for a pop-up itself; for a control, the id of the pop-up it was made in.
    skin::WindowId popup = 0;
    std::string title;
    EdgeRect rect;
    std::string text;
    PopupWindowEvents* events = nullptr;
    ListView view;
    // Counted in bytes of text; start equal to end is a bare caret.
    int selectionStart = 0;
    int selectionEnd = 0;
    bool readOnly = false;
    bool shown = true;
    WindowCursor pointer = WindowCursor::Arrow;
  };
  // The font and colours a control was given.
  struct Look {
    skin::Font font;
    ColorRef text = 0;
    ColorRef background = 0;
  };

  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override {
    mainWindow = {100, 100, 1100, 800};
    workArea = {0, 0, 1280, 800};
    return true;
  }
  void enableMainWindow(bool enabled) override { mainEnabled = enabled; }
  // Id 0 stands for the main window here; it can't clash with a made window, as ids start well
  // above it.
  void activateMainWindow() override { focused = 0; }
  void setLook(skin::WindowId control, const skin::Font& font, ColorRef text, ColorRef background) override {
    // The look is kept apart from the record, so forget leaves it readable; ids aren't reused, so
    // no later control inherits it.
    if (windows.count(control) != 0) looks[control] = {font, text, background};
  }

  skin::WindowId makePopup(const std::string& title, int x, int y, int width, int height, bool,
                           PopupWindowEvents* events) override {
    // The size becomes edges: x 50 and width 200 give left 50 and right 250.
    return add({Kind::Popup, 0, title, {x, y, x + width, y + height}, "", events, {}, 0, 0, false, true});
  }
  skin::WindowId createField(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::Field, popup, "", rect, "", events, {}, 0, 0, false, true});
  }
  skin::WindowId createKeyBox(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::KeyBox, popup, "", rect, "", events, {}, 0, 0, false, true});
  }
  skin::WindowId createKeySink(skin::WindowId popup, PopupWindowEvents* events) override {
    return add({Kind::KeySink, popup, "", {}, "", events, {}, 0, 0, false, true});
  }
  skin::WindowId createList(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::List, popup, "", rect, "", events, {}, 0, 0, false, true});
  }
  skin::WindowId createEditor(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override {
    return add({Kind::Editor, popup, "", rect, "", events, {}, 0, 0, false, true});
  }
  // The skin host destroys the pop-up; its controls go with it.
  void forget(skin::WindowId popup) override {
    // Goes on from the iterator that erase returns, as the erased one is no longer valid. The
    // owner gets no event for this.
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
  void showControl(skin::WindowId control, bool shown) override {
    if (Window* w = find(control)) w->shown = shown;
  }
  void setPointer(skin::WindowId popup, WindowCursor pointer) override {
    if (Window* w = find(popup)) w->pointer = pointer;
  }
  skin::Point cursorPosition() const override { return cursor; }
  void warpPointer(skin::WindowId, skin::Point screen) override {
    // Moves the pointer silently: no mouse move reaches the owner, unlike movePointer.
    cursor = screen;
    warps.push_back(screen);
  }
  int screenHeight(skin::WindowId) const override { return screen; }
  void setPopupTitle(skin::WindowId popup, const std::string& title) override {
    if (Window* w = find(popup)) w->title = title;
  }
  void resizePopup(skin::WindowId popup, int width, int height) override {
    // The top left corner stays: left 100 with width 300 puts right at 400. The event comes last,
    // so the owner already finds the new rect, and the record isn't touched after it, since the
    // handler may forget the pop-up.
    Window* w = find(popup);
    if (w == nullptr) return;
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
    if (w->events != nullptr) w->events->onPopupResized(popup);
  }
  void focus(skin::WindowId window) override { focused = window; }
  // Puts the caret behind the text ("abc" gives 3, 3). It works on a read-only control too and
  // doesn't raise onFieldChanged; type differs in both.
  void setText(skin::WindowId control, const std::string& text) override {
    if (Window* w = find(control)) {
      w->text = text;
      w->selectionStart = w->selectionEnd = static_cast<int>(text.size());
    }
  }
  std::string text(skin::WindowId control) const override {
    auto it = windows.find(control);
    return it == windows.end() ? std::string() : it->second.text;
  }
  void selection(skin::WindowId control, int& start, int& end) const override {
    auto it = windows.find(control);
    start = it == windows.end() ? 0 : it->second.selectionStart;
    end = it == windows.end() ? 0 : it->second.selectionEnd;
  }
  void setSelection(skin::WindowId control, int start, int end) override {
    if (Window* w = find(control)) {
      // Stored as given, neither ordered nor limited to the text's length.
      w->selectionStart = start;
      w->selectionEnd = end;
    }
  }
  void setReadOnly(skin::WindowId control, bool readOnly) override {
    if (Window* w = find(control)) w->readOnly = readOnly;
  }
  void showList(skin::WindowId list, const ListView& view) override {
    if (Window* w = find(list)) w->view = view;
  }
  // The same for any font, so five rows are 100 high.
  int rowHeight(const skin::Font&) const override { return 20; }

  // The player's side.
  Window* find(skin::WindowId id) {
    // The pointer stays good while other windows are added, as map entries don't move, but not
    // once forget has erased this one.
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
  }
  // The first open window of that kind (in the pop-up titled so, when one is named).
  skin::WindowId first(Kind kind, const std::string& popupTitle = "") const {
    // Ids rise as windows are made, so the first match is the oldest. Hidden windows count as
    // well.
    for (const auto& [id, w] : windows) {
      if (w.kind != kind) continue;
      if (popupTitle.empty()) return id;
      // A pop-up is matched by its own title, a control by the title of the pop-up it belongs to.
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
    if (w == nullptr || w->readOnly) return;
    // Replaces the whole text rather than adding to it, and does so before the event, so an owner
    // that asks for the text gets the new one.
    w->text = text;
    w->selectionStart = w->selectionEnd = static_cast<int>(text.size());
    if (w->events != nullptr) w->events->onFieldChanged(field);
  }
  bool fieldKey(skin::WindowId field, FieldKey key) {
    Window* w = find(field);
    // Hands back the owner's answer; false also when there is no window or no owner to ask.
    return w != nullptr && w->events != nullptr && w->events->onFieldKey(field, key);
  }
  void pressKey(skin::WindowId box, const platform::KeyStroke& stroke) {
    Window* w = find(box);
    if (w != nullptr && w->events != nullptr) w->events->onKeyCaptured(box, stroke);
  }
  void clickRow(skin::WindowId list, int row, bool doubleClick = false) {
    Window* w = find(list);
    // The row isn't checked against the list's view, so a test can click past its end.
    if (w != nullptr && w->events != nullptr) w->events->onListRowClicked(list, row, doubleClick);
  }
  // The pop-up lost the focus with the pointer at the screen point.
  void loseFocus(skin::WindowId popup, skin::Point pointer) {
    // Set before the event, so a handler that asks for cursorPosition sees where the pointer went.
    cursor = pointer;
    Window* w = find(popup);
    if (w != nullptr && w->events != nullptr) w->events->onPopupFocusLost(popup);
  }
  bool pressEscape(skin::WindowId popup) {
    Window* w = find(popup);
    return w != nullptr && w->events != nullptr && w->events->onPopupEscape(popup);
  }
  void movePointer(skin::WindowId popup, skin::Point screen, bool leftDown = false) {
    cursor = screen;
    Window* w = find(popup);
    if (w != nullptr && w->events != nullptr) w->events->onPopupMouseMove(popup, screen, leftDown);
  }
  // The wheel turns over the pop-up's surface with the pointer where it is.
  void turnWheel(skin::WindowId popup, int notches) {
    Window* w = find(popup);
    if (w != nullptr && w->events != nullptr) w->events->onPopupWheel(popup, notches);
  }
  void closeByWindowManager(skin::WindowId popup) {
    Window* w = find(popup);
    // Only tells the owner; the record stays until forget is called for the pop-up.
    if (w != nullptr && w->events != nullptr) w->events->onPopupClose(popup);
  }

  std::map<skin::WindowId, Window> windows;
  std::map<skin::WindowId, Look> looks;
  skin::WindowId focused = 0;
  bool mainEnabled = true;
  // Where the pointer is on the screen.
  skin::Point cursor;
  // Where the client moved the pointer, in order; the screen's height.
  std::vector<skin::Point> warps;
  int screen = 0;

 private:
  skin::WindowId add(Window window) {
    // Counts up only, even after forget, which keeps the map in the order of making.
    const skin::WindowId id = next_++;
    windows[id] = std::move(window);
    return id;
  }
  skin::WindowId next_ = 700;
};

}  // namespace kestrane::test
