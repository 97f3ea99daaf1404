#pragma once
// The server's dialogs on wx. A surface is a plain wxWindow (its id is its address, as the skin
// renderer knows it), an edit field a native wxTextCtrl; each reports its mouse, cursor, keys and
// pastes to the dialog that made it. Windows are destroyed after the event that asked for it, so
// a dialog may end its controls from inside their own events.
#include <map>
#include <memory>
#include <string>

#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "kestrane/skin/wx/SkinPainter.h"

class wxWindow;
class wxBitmap;

namespace kestrane {

class WxDialogWindows : public DialogWindows {
 public:
  WxDialogWindows();
  ~WxDialogWindows() override;
  WxDialogWindows(const WxDialogWindows&) = delete;
  WxDialogWindows& operator=(const WxDialogWindows&) = delete;

  static wxWindow* windowOf(WindowId id) { return reinterpret_cast<wxWindow*>(id); }
  static WindowId idOf(const wxWindow* window) { return reinterpret_cast<WindowId>(window); }

  // DialogWindows
  WindowId createSurface(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events) override;
  WindowId createEdit(WindowId parent, const EdgeRect& rect, bool numbersOnly, DialogWindowEvents* events) override;
  void destroyWindow(WindowId window) override;
  void setParent(WindowId window, WindowId parent) override;
  WindowId parentOf(WindowId window) const override;
  EdgeRect rect(WindowId window) const override;
  void setRect(WindowId window, const EdgeRect& rect) override;
  EdgeRect screenRect(WindowId window) const override;
  void show(WindowId window, bool shown) override;
  bool isShown(WindowId window) const override;
  void lower(WindowId window) override;
  void scrollChildren(WindowId window, int dx, int dy) override;
  void refresh(WindowId window) override;
  void setCursor(WindowId window, DialogCursor cursor) override;
  void setBackgroundColor(WindowId window, ColorRef color) override;
  std::string text(WindowId window) const override;
  void setText(WindowId window, const std::string& text) override;
  void setEditFont(WindowId window, const skin::Font& font) override;
  void setEditColors(WindowId window, ColorRef text, ColorRef background) override;
  void setMaxLength(WindowId window, int length) override;
  int textHeight(const skin::Font& font) const override;
  bool setPicture(WindowId window, const std::string& bytes, PictureFormat format) override;
  void captureMouse(WindowId window) override;
  void releaseMouse(WindowId window) override;
  bool hasCapture(WindowId window) const override;
  skin::Point cursorPosition() const override;
  void setCursorPosition(skin::Point screen) override;
  skin::Size screenSize() const override;
  void setFocus(WindowId window) override;
  WindowId focusWindow() const override;
  bool focusInside(WindowId window) const override;

  // The picture a surface shows, or null.
  const wxBitmap* pictureOf(WindowId window) const;

 private:
  struct Record;
  Record* find(WindowId window) const;
  // The known window of that id, or null (a window that is gone, or never was ours, or its parent).
  wxWindow* live(WindowId window) const;
  void track(wxWindow* window, DialogWindowEvents* events, bool edit);
  void bindSurfaceEvents(wxWindow* window);
  void bindEditEvents(wxWindow* window);
  DialogWindowEvents* eventsOf(WindowId window) const;

  std::map<WindowId, std::unique_ptr<Record>> records_;
  mutable skin::SkinPainter painter_;  // the fonts of edit fields
  // Lets handlers and queued calls see that this side is gone.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kestrane
