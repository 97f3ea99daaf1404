#pragma once
// The skinned pop-ups' windows on wx: frames owned by the main window (the application's top
// window) that the skin draws, wxTextCtrl fields, and a key-capture box and a list drawn here in
// the colours and font of the skin objects they lie over.
#include <memory>
#include <unordered_map>

#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/skin/wx/SkinPainter.h"

class wxKeyEvent;
class wxWindow;

namespace kestrane {

class WxPopupWindows : public PopupWindows {
 public:
  WxPopupWindows();
  ~WxPopupWindows() override;

  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override;
  void enableMainWindow(bool enabled) override;
  void activateMainWindow() override;
  void handKeyboardOver(skin::WindowId popup, skin::WindowId to) override;
  skin::Point clientToScreen(skin::WindowId window, skin::Point point) const override;
  skin::Point cursorPosition() const override;
  void warpPointer(skin::WindowId popup, skin::Point screen) override;
  int screenHeight(skin::WindowId popup) const override;

  skin::WindowId makePopup(const std::string& title, int x, int y, int width, int height, bool sizable,
                           PopupWindowEvents* events) override;
  skin::WindowId createField(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override;
  skin::WindowId createKeyBox(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override;
  skin::WindowId createKeySink(skin::WindowId popup, PopupWindowEvents* events) override;
  skin::WindowId createList(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override;
  skin::WindowId createEditor(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) override;
  void forget(skin::WindowId popup) override;

  void place(skin::WindowId control, const EdgeRect& rect) override;
  void showControl(skin::WindowId control, bool shown) override;
  void setPointer(skin::WindowId popup, WindowCursor pointer) override;
  void resizePopup(skin::WindowId popup, int width, int height) override;
  void setPopupTitle(skin::WindowId popup, const std::string& title) override;
  void focus(skin::WindowId window) override;
  void setText(skin::WindowId control, const std::string& text) override;
  std::string text(skin::WindowId control) const override;
  void selection(skin::WindowId control, int& start, int& end) const override;
  void setSelection(skin::WindowId control, int start, int end) override;
  void setReadOnly(skin::WindowId control, bool readOnly) override;
  void setLook(skin::WindowId control, const skin::Font& font, ColorRef text, ColorRef background) override;
  void showList(skin::WindowId list, const ListView& view) override;
  int rowHeight(const skin::Font& font) const override;

 private:
  struct Record {
    wxWindow* window = nullptr;
    skin::WindowId popup = 0;
    PopupWindowEvents* events = nullptr;
  };
  skin::WindowId track(wxWindow* window, skin::WindowId popup, PopupWindowEvents* events);
  wxWindow* live(skin::WindowId id) const;
  // Escape or Enter in the pop-up: offered to the control with the keyboard, then to the pop-up's
  // owner; true when one took it.
  bool dialogKey(skin::WindowId popup, const wxKeyEvent& event);
  PopupWindowEvents* eventsOf(skin::WindowId id) const;

  std::unordered_map<skin::WindowId, Record> records_;
  // A font cache of the skin's kind, for the fonts of skin objects.
  mutable skin::SkinPainter painter_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kestrane
