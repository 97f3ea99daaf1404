#pragma once
// Test double for the window side of the server's dialogs: the fake primitives' windows (a parent
// that is not one of its own, a frame's window, counts as a root at the origin); edit fields keep
// their text; pictures "decode" when the bytes start with their format's signature (at once, or
// when the test says). Events go to the owners through the helpers at the end, as the real window
// side sends them.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "support/kestrane/core/ui/FakeWindowPrimitives.h"

namespace kestrane::test {

struct FakeDialogWindow : FakeWindow {
  bool edit = false;
  bool numbersOnly = false;
  std::string text;
  int maxLength = 0;
  skin::Font font;
  ColorRef textColor = kNoColor;
  std::string picture;
  DialogWindowEvents* events = nullptr;
};

class FakeDialogWindows : public DialogWindows, public FakeWindowPrimitives<FakeDialogWindow> {
 public:
  using Window = FakeDialogWindow;

  explicit FakeDialogWindows(skin::Engine* engine = nullptr) : FakeWindowPrimitives(1000000, engine) {}

  // --- DialogWindows
  WindowId createSurface(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events) override {
    return make(parent, rect, events, false, false);
  }
  WindowId createEdit(WindowId parent, const EdgeRect& rect, bool numbersOnly, DialogWindowEvents* events) override {
    const WindowId id = make(parent, rect, events, true, numbersOnly);
    records[id].shown = true;
    return id;
  }
  void scrollChildren(WindowId window, int dx, int dy) override {
    for (auto& [id, w] : records) {
      if (w.parent == window) w.rect = {w.rect.left + dx, w.rect.top + dy, w.rect.right + dx, w.rect.bottom + dy};
    }
  }
  std::string text(WindowId window) const override { return exists(window) ? records.at(window).text : ""; }
  void setText(WindowId window, const std::string& text) override {
    if (exists(window)) records[window].text = text;
  }
  void setEditFont(WindowId window, const skin::Font& font) override {
    if (exists(window)) records[window].font = font;
  }
  void setEditColors(WindowId window, ColorRef text, ColorRef background) override {
    if (!exists(window)) return;
    records[window].textColor = text;
    records[window].background = background;
  }
  void setMaxLength(WindowId window, int length) override {
    if (exists(window)) records[window].maxLength = length;
  }
  int textHeight(const skin::Font& font) const override { return font.size + 3; }

  // Pictures come back at once, or with holdPictures when finishPictures says; none comes for a
  // window that has gone meanwhile, as on the real side.
  void setPicture(WindowId window, std::shared_ptr<const std::string> bytes, PictureFormat format,
                  PictureShown done) override {
    if (holdPictures) {
      heldPictures.push_back({window, std::move(bytes), format, std::move(done)});
      return;
    }
    const bool shown = decodes(window, bytes.get(), format);
    if (done) done(shown);
  }
  void finishPictures() {
    std::vector<HeldPicture> now = std::move(heldPictures);
    heldPictures.clear();
    for (HeldPicture& held : now) {
      if (!exists(held.window)) continue;
      const bool shown = decodes(held.window, held.bytes.get(), held.format);
      if (held.done) held.done(shown);
    }
  }

  struct HeldPicture {
    WindowId window = 0;
    std::shared_ptr<const std::string> bytes;
    PictureFormat format = PictureFormat::Bmp;
    PictureShown done;
  };
  bool holdPictures = false;
  std::vector<HeldPicture> heldPictures;

  // --- what the test reads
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
  WindowCursor cursorOver(WindowId window) {
    auto* e = eventsOf(window);
    return e != nullptr ? e->cursorFor(window, cursor) : WindowCursor::Default;
  }
  // The user types: the field takes the text (within its limit) and tells its owner.
  void type(WindowId window, const std::string& text) {
    if (!exists(window)) return;
    Window& w = records[window];
    w.text = w.maxLength > 0 && static_cast<int>(text.size()) > w.maxLength ? text.substr(0, w.maxLength) : text;
    if (w.events != nullptr) w.events->onEditChanged(window);
  }
  // A paste, which the field takes whole (its limit counts for typing only), then the owner hears.
  void paste(WindowId window, const std::string& text) {
    if (!exists(window)) return;
    records[window].text += text;
    if (auto* e = eventsOf(window)) {
      e->onEditChanged(window);
      e->onEditPasted(window);
    }
  }
  bool key(WindowId window, EditKey key) {
    auto* e = eventsOf(window);
    return e != nullptr && e->onEditKey(window, key);
  }

 private:
  WindowId make(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events, bool edit, bool numbersOnly) {
    const WindowId id = FakeWindowPrimitives::make(parent, rect);
    Window& w = records[id];
    w.events = events;
    w.edit = edit;
    w.numbersOnly = numbersOnly;
    if (exists(parent)) w.background = records.at(parent).background;
    return id;
  }
  DialogWindowEvents* eventsOf(WindowId window) const { return exists(window) ? records.at(window).events : nullptr; }
  bool decodes(WindowId window, const std::string* bytes, PictureFormat format) {
    if (!exists(window) || bytes == nullptr) return false;
    const char* signature = format == PictureFormat::Bmp ? "BM" : format == PictureFormat::Gif ? "GIF8" : "\xFF\xD8";
    if (!bytes->starts_with(signature)) return false;
    records[window].picture = *bytes;
    return true;
  }
};

}  // namespace kestrane::test
