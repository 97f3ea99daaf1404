#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxText.h"
#include "kestrane/platform/wx/WxWindowLifetime.h"

namespace kestrane {
namespace {

constexpr long kSurfaceStyle = wxBORDER_NONE | wxCLIP_CHILDREN;

wxColour colorOf(ColorRef color) { return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

wxRect wxRectOf(const EdgeRect& r) { return wxRect(r.left, r.top, std::max(r.width(), 0), std::max(r.height(), 0)); }

EdgeRect edgeRectOf(const wxRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

wxBitmapType bitmapTypeOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp:
      return wxBITMAP_TYPE_BMP;
    case PictureFormat::Jpeg:
      return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Gif:
      return wxBITMAP_TYPE_GIF;
  }
  return wxBITMAP_TYPE_ANY;
}

wxStockCursor stockCursorOf(DialogCursor cursor) {
  switch (cursor) {
    case DialogCursor::Hand:
      return wxCURSOR_HAND;
    case DialogCursor::SizeNorthSouth:
      return wxCURSOR_SIZENS;
    case DialogCursor::Arrow:
    case DialogCursor::Default:
      break;
  }
  return wxCURSOR_ARROW;
}

}  // namespace

struct WxDialogWindows::Record {
  wxWindow* window = nullptr;
  DialogWindowEvents* events = nullptr;
  bool edit = false;
  bool dying = false;  // we destroy it: its owner knows
  wxImage picture;     // as decoded
  wxBitmap scaled;     // the picture at the window's size
};

WxDialogWindows::WxDialogWindows() {
  // The pictures of the server's dialogs.
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxInitAllImageHandlers();
}

WxDialogWindows::~WxDialogWindows() = default;

WxDialogWindows::Record* WxDialogWindows::find(WindowId window) const {
  auto it = records_.find(window);
  return it == records_.end() ? nullptr : it->second.get();
}

wxWindow* WxDialogWindows::live(WindowId window) const {
  const Record* r = find(window);
  return r != nullptr && !r->dying ? r->window : nullptr;
}

DialogWindowEvents* WxDialogWindows::eventsOf(WindowId window) const {
  const Record* r = find(window);
  return r != nullptr && !r->dying ? r->events : nullptr;
}

void WxDialogWindows::track(wxWindow* window, DialogWindowEvents* events, bool edit) {
  const WindowId id = idOf(window);
  auto record = std::make_unique<Record>();
  record->window = window;
  record->events = events;
  record->edit = edit;
  records_[id] = std::move(record);
  std::weak_ptr<int> alive = token_;
  window->Bind(wxEVT_DESTROY, [this, alive, window, id](wxWindowDestroyEvent& event) {
    event.Skip();
    if (alive.expired() || event.GetEventObject() != window) return;
    auto it = records_.find(id);
    if (it == records_.end()) return;
    const bool dying = it->second->dying;
    DialogWindowEvents* owner = it->second->events;
    records_.erase(it);
    if (!dying && owner != nullptr) owner->onWindowGone(id);
  });
}

WindowId WxDialogWindows::createSurface(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr) return 0;
  auto* window = new platform::SurfaceWindow();
  window->Hide();
  window->Create(host, wxID_ANY, wxPoint(rect.left, rect.top),
                 wxSize(std::max(rect.width(), 1), std::max(rect.height(), 1)), kSurfaceStyle);
  if (rect.width() <= 0 || rect.height() <= 0) window->SetSize(wxRectOf(rect));
  window->SetBackgroundColour(host->GetBackgroundColour());
  track(window, events, false);
  bindSurfaceEvents(window);
  return idOf(window);
}

void WxDialogWindows::bindSurfaceEvents(wxWindow* window) {
  const WindowId id = idOf(window);
  std::weak_ptr<int> alive = token_;
  // Every handler hands the event on first: the skin renderer feeds the same mouse to the skin.
  auto relay = [this, alive, id](wxMouseEvent& event, void (DialogWindowEvents::*call)(WindowId)) {
    event.Skip();
    if (alive.expired()) return;
    if (DialogWindowEvents* events = eventsOf(id)) (events->*call)(id);
  };
  window->Bind(wxEVT_LEFT_DOWN, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onLeftDown); });
  window->Bind(wxEVT_LEFT_DCLICK, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onLeftDown); });
  window->Bind(wxEVT_LEFT_UP, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onLeftUp); });
  window->Bind(wxEVT_RIGHT_DOWN, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onRightDown); });
  window->Bind(wxEVT_MOUSEWHEEL, [this, alive, id](wxMouseEvent& event) {
    DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id);
    const int delta = event.GetWheelRotation() * 120 / std::max(event.GetWheelDelta(), 1);
    if (events == nullptr || !events->onWheel(id, delta, event.GetLinesPerAction())) event.Skip();
  });
  window->Bind(wxEVT_SET_CURSOR, [this, alive, id](wxSetCursorEvent& event) {
    DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id);
    const DialogCursor cursor = events != nullptr
                                    ? events->cursorFor(id, {wxGetMousePosition().x, wxGetMousePosition().y})
                                    : DialogCursor::Default;
    if (cursor == DialogCursor::Default) return event.Skip();
    event.SetCursor(wxCursor(stockCursorOf(cursor)));
  });
  window->Bind(wxEVT_KILL_FOCUS, [this, alive, id](wxFocusEvent& event) {
    event.Skip();
    if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onFocusLost(id);
  });
}

WindowId WxDialogWindows::createEdit(WindowId parent, const EdgeRect& rect, bool numbersOnly,
                                     DialogWindowEvents* events) {
  wxWindow* host = live(parent);
  if (host == nullptr) return 0;
  auto* edit = new wxTextCtrl(host, wxID_ANY, wxEmptyString, wxPoint(rect.left, rect.top),
                              wxSize(std::max(rect.width(), 1), std::max(rect.height(), 1)),
                              wxBORDER_NONE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
  if (numbersOnly) edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
  track(edit, events, true);
  bindEditEvents(edit);
  edit->Show();
  return idOf(edit);
}

void WxDialogWindows::bindEditEvents(wxWindow* window) {
  const WindowId id = idOf(window);
  std::weak_ptr<int> alive = token_;
  window->Bind(wxEVT_TEXT, [this, alive, id](wxCommandEvent& event) {
    event.Skip();
    if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onEditChanged(id);
  });
  window->Bind(wxEVT_KEY_DOWN, [this, alive, id](wxKeyEvent& event) {
    DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id);
    std::optional<EditKey> key;
    switch (event.GetKeyCode()) {
      case WXK_TAB:
        key = EditKey::Tab;
        break;
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER:
        key = EditKey::Enter;
        break;
      case WXK_ESCAPE:
        key = EditKey::Escape;
        break;
      default:
        break;
    }
    if (events == nullptr || !key || !events->onEditKey(id, *key)) event.Skip();
  });
  window->Bind(wxEVT_TEXT_PASTE, [this, alive, id](wxClipboardTextEvent& event) {
    event.Skip();
    // The owner hears of the paste once it is done.
    wxTheApp->CallAfter([this, alive, id] {
      if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onEditPasted(id);
    });
  });
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
    window->Bind(type, [this, alive, id](wxMouseEvent& event) {
      event.Skip();
      if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onEditMouseDown(id);
    });
  }
  window->Bind(wxEVT_KILL_FOCUS, [this, alive, id](wxFocusEvent& event) {
    event.Skip();
    if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onFocusLost(id);
  });
}

void WxDialogWindows::destroyWindow(WindowId window) {
  Record* r = find(window);
  if (r == nullptr || r->dying) return;
  // Its children are the owner's to forget as well.
  std::vector<wxWindow*> doomed{r->window};
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    for (wxWindow* child : doomed[i]->GetChildren()) doomed.push_back(child);
  }
  for (wxWindow* w : doomed) {
    if (Record* d = find(idOf(w))) d->dying = true;
  }
  platform::destroyAfterEvent(r->window);
}

void WxDialogWindows::setParent(WindowId window, WindowId parent) {
  wxWindow* w = live(window);
  if (w == nullptr || parent == 0 || parent == window) return;
  // Never under one of its own children.
  for (wxWindow* p = windowOf(parent); p != nullptr; p = p->GetParent()) {
    if (p == w) return;
  }
  if (w->GetParent() != windowOf(parent)) w->Reparent(windowOf(parent));
}

WindowId WxDialogWindows::parentOf(WindowId window) const {
  wxWindow* w = live(window);
  return w != nullptr && w->GetParent() != nullptr ? idOf(w->GetParent()) : 0;
}

EdgeRect WxDialogWindows::rect(WindowId window) const {
  if (wxWindow* w = live(window)) return edgeRectOf(w->GetRect());
  // The frames' windows are the dialogs' parents: their size is asked for too.
  if (window != 0 && find(window) == nullptr) {
    const wxSize size = windowOf(window)->GetClientSize();
    return {0, 0, size.x, size.y};
  }
  return {};
}

void WxDialogWindows::setRect(WindowId window, const EdgeRect& rect) {
  if (wxWindow* w = live(window)) {
    if (w->GetRect() != wxRectOf(rect)) w->SetSize(wxRectOf(rect), wxSIZE_ALLOW_MINUS_ONE);
  }
}

EdgeRect WxDialogWindows::screenRect(WindowId window) const {
  wxWindow* w = live(window);
  if (w == nullptr) return {};
  const wxPoint origin =
      w->GetParent() != nullptr ? w->GetParent()->ClientToScreen(w->GetPosition()) : w->GetPosition();
  const wxSize size = w->GetSize();
  return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

void WxDialogWindows::show(WindowId window, bool shown) {
  if (wxWindow* w = live(window)) w->Show(shown);
}

bool WxDialogWindows::isShown(WindowId window) const {
  wxWindow* w = live(window);
  return w != nullptr && w->IsShown();
}

void WxDialogWindows::lower(WindowId window) {
  if (wxWindow* w = live(window)) w->Lower();
}

void WxDialogWindows::scrollChildren(WindowId window, int dx, int dy) {
  wxWindow* w = live(window);
  if (w == nullptr) return;
  for (wxWindow* child : w->GetChildren()) child->Move(child->GetPosition() + wxPoint(dx, dy));
  w->Refresh();
}

void WxDialogWindows::refresh(WindowId window) {
  if (wxWindow* w = live(window)) w->Refresh();
}

void WxDialogWindows::setCursor(WindowId window, DialogCursor cursor) {
  if (wxWindow* w = live(window)) w->SetCursor(wxCursor(stockCursorOf(cursor)));
}

void WxDialogWindows::setBackgroundColor(WindowId window, ColorRef color) {
  if (wxWindow* w = live(window)) w->SetBackgroundColour(colorOf(color));
}

std::string WxDialogWindows::text(WindowId window) const {
  auto* edit = dynamic_cast<wxTextCtrl*>(live(window));
  return edit != nullptr ? platform::fromWx(edit->GetValue()) : std::string();
}

void WxDialogWindows::setText(WindowId window, const std::string& text) {
  if (auto* edit = dynamic_cast<wxTextCtrl*>(live(window))) edit->ChangeValue(platform::toWx(text));
}

void WxDialogWindows::setEditFont(WindowId window, const skin::Font& font) {
  if (wxWindow* w = live(window)) w->SetFont(painter_.fontOf(font));
}

void WxDialogWindows::setEditColors(WindowId window, ColorRef text, ColorRef background) {
  if (wxWindow* w = live(window)) {
    w->SetForegroundColour(colorOf(text));
    w->SetBackgroundColour(colorOf(background));
  }
}

void WxDialogWindows::setMaxLength(WindowId window, int length) {
  if (auto* edit = dynamic_cast<wxTextCtrl*>(live(window)))
    edit->SetMaxLength(static_cast<unsigned long>(std::max(length, 0)));
}

int WxDialogWindows::textHeight(const skin::Font& font) const {
  wxScreenDC dc;
  dc.SetFont(painter_.fontOf(font));
  return dc.GetCharHeight();
}

bool WxDialogWindows::setPicture(WindowId window, const std::string& bytes, PictureFormat format) {
  Record* r = find(window);
  if (r == nullptr || r->dying || r->edit) return false;
  wxImage image;
  {
    wxLogNull quiet;  // a broken picture is the caller's to report
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!image.LoadFile(stream, bitmapTypeOf(format)) || !image.IsOk()) return false;
  }
  // Magenta is the pictures' transparent colour.
  image.SetMaskColour(255, 0, 255);
  const bool first = !r->picture.IsOk();
  r->picture = image;
  r->scaled = wxBitmap();
  if (first) {
    const WindowId id = window;
    std::weak_ptr<int> alive = token_;
    r->window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    r->window->Bind(wxEVT_PAINT, [this, alive, id](wxPaintEvent&) {
      Record* record = alive.expired() ? nullptr : find(id);
      if (record == nullptr) return;
      wxAutoBufferedPaintDC dc(record->window);
      dc.SetBackground(wxBrush(record->window->GetBackgroundColour()));
      dc.Clear();
      const wxSize size = record->window->GetClientSize();
      if (!record->picture.IsOk() || size.x <= 0 || size.y <= 0) return;
      if (!record->scaled.IsOk() || record->scaled.GetSize() != size)
        record->scaled = wxBitmap(record->picture.Scale(size.x, size.y));
      dc.DrawBitmap(record->scaled, 0, 0, true);
    });
  }
  r->window->Refresh();
  return true;
}

const wxBitmap* WxDialogWindows::pictureOf(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr || !r->picture.IsOk()) return nullptr;
  if (!r->scaled.IsOk()) {
    const wxSize size = r->window->GetClientSize();
    const_cast<Record*>(r)->scaled = wxBitmap(r->picture.Scale(std::max(size.x, 1), std::max(size.y, 1)));
  }
  return &r->scaled;
}

void WxDialogWindows::captureMouse(WindowId window) {
  if (wxWindow* w = live(window); w != nullptr && !w->HasCapture()) w->CaptureMouse();
}

void WxDialogWindows::releaseMouse(WindowId window) {
  if (wxWindow* w = live(window); w != nullptr && w->HasCapture()) w->ReleaseMouse();
}

bool WxDialogWindows::hasCapture(WindowId window) const {
  wxWindow* w = live(window);
  return w != nullptr && w->HasCapture();
}

skin::Point WxDialogWindows::cursorPosition() const {
  const wxPoint p = wxGetMousePosition();
  return {p.x, p.y};
}

void WxDialogWindows::setCursorPosition(skin::Point screen) {
  wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  if (top == nullptr) return;
  const wxPoint at = top->ScreenToClient(wxPoint(screen.x, screen.y));
  top->WarpPointer(at.x, at.y);
}

skin::Size WxDialogWindows::screenSize() const {
  const wxSize size = wxGetDisplaySize();
  return {size.x, size.y};
}

void WxDialogWindows::setFocus(WindowId window) {
  if (wxWindow* w = live(window)) w->SetFocus();
}

WindowId WxDialogWindows::focusWindow() const {
  wxWindow* focus = wxWindow::FindFocus();
  return focus != nullptr ? idOf(focus) : 0;
}

bool WxDialogWindows::focusInside(WindowId window) const {
  for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
    if (idOf(w) == window) return true;
  }
  return false;
}

}  // namespace kestrane
