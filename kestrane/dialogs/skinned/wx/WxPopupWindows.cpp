#include "kestrane/dialogs/skinned/wx/WxPopupWindows.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/ui/wx/WxCursors.h"
#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"
#include "kestrane/platform/wx/KeyboardHandover.h"
#include "kestrane/platform/wx/WxKeys.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {
namespace {

int lineHeightOf(const wxFont& font) {
  wxScreenDC dc;
  dc.SetFont(font);
  return dc.GetCharHeight();
}

// A pop-up's controls lie where the skin's objects are: a frame must not stretch its only
// control over its whole area, as a frame without a sizer does.
class PopupFrame : public wxFrame {
 public:
  using wxFrame::wxFrame;
  bool Layout() override { return true; }
};

// Where a list draws its selected line: the skin's accent, dimmed.
const wxColour kSelection(0x2c, 0x55, 0x5a);

// A box that shows the name of the last key pressed in it and types nothing: a native field (it
// takes the keyboard as any field does) whose keys go to its owner instead of into the text.
class KeyBox : public wxTextCtrl {
 public:
  KeyBox(wxWindow* parent, const wxRect& rect, std::function<void(const wxKeyEvent&)> onKey)
      : wxTextCtrl(parent, wxID_ANY, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                   wxBORDER_NONE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB),
        onKey_(std::move(onKey)) {
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { onKey_(event); });
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    // Nothing is pasted or dropped into it either.
    Bind(wxEVT_TEXT_PASTE, [](wxClipboardTextEvent&) {});
  }
  void setText(const wxString& text) {
    ChangeValue(text);
    SetInsertionPointEnd();
  }
  wxString text() const { return GetValue(); }

 private:
  std::function<void(const wxKeyEvent&)> onKey_;
};

// A window of one pixel that takes the keyboard and paints nothing. Not a native field: GTK's
// field complains of every frame it is drawn smaller than its padding.
class KeySink : public wxWindow {
 public:
  explicit KeySink(wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE | wxWANTS_CHARS) {
    SetCanFocus(true);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { wxPaintDC dc(this); });
  }
  bool AcceptsFocus() const override { return true; }
};

// wx lays a frame's only child over the whole frame: a hidden sibling keeps the first control made
// in a pop-up where it was put.
void keepFirstChildInPlace(wxWindow& parent) {
  if (parent.IsTopLevel() && parent.GetChildren().empty()) (new wxWindow(&parent, wxID_ANY))->Hide();
}

// An active pop-up in which nothing has the keyboard takes no keys at all (GTK gives the focus to
// no child by itself): its first control that can take the keyboard gets it, or else a window that
// only takes keys.
void givePopupTheKeyboard(wxWindow& frame) {
  // A pop-up hidden as its dialog closes gives the keyboard back; it takes none.
  if (!frame.IsShown() || frame.IsBeingDeleted()) return;
  if (wxWindow* focused = wxWindow::FindFocus(); focused != nullptr && wxGetTopLevelParent(focused) == &frame) return;
  for (wxWindow* child : frame.GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled() || !child->AcceptsFocus()) continue;
    child->SetFocus();
    return;
  }
  keepFirstChildInPlace(frame);
  (new KeySink(&frame))->SetFocus();
}

// The lines of a ListView, drawn from its top line on.
class ListWindow : public wxWindow {
 public:
  ListWindow(wxWindow* parent, const wxRect& rect)
      : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxWANTS_CHARS) {
    SetCanFocus(true);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ListWindow::paint, this);
  }
  bool AcceptsFocus() const override { return true; }
  void show(const ListView& view, const wxFont& font, int rowHeight) {
    view_ = view;
    font_ = font;
    rowHeight_ = rowHeight;
    SetBackgroundColour(colorOf(view.background));
    Refresh();
  }
  int rowHeight() const { return std::max(1, rowHeight_); }

 private:
  void paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(colorOf(view_.background)));
    dc.Clear();
    dc.SetFont(font_);
    const int textHeight = dc.GetCharHeight();
    const int rows = size.y / rowHeight() + 1;
    for (int row = 0; row < rows; ++row) {
      const int line = view_.top + row;
      if (line < 0 || line >= static_cast<int>(view_.lines.size())) break;
      const int y = row * rowHeight();
      const bool selected = line == view_.selected;
      if (selected) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(HasFocus() ? kSelection : kSelection.ChangeLightness(80)));
        dc.DrawRectangle(0, y, size.x, rowHeight());
      }
      dc.SetTextForeground(colorOf(view_.text));
      const std::string& text = view_.lines[static_cast<std::size_t>(line)];
      const std::size_t tab = text.find('\t');
      const int ty = y + (rowHeight() - textHeight) / 2;
      dc.SetClippingRegion(0, y, std::max(0, view_.tabStop - 8), rowHeight());
      dc.DrawText(platform::toWx(text.substr(0, tab)), 8, ty);
      dc.DestroyClippingRegion();
      if (tab != std::string::npos) dc.DrawText(platform::toWx(text.substr(tab + 1)), view_.tabStop, ty);
    }
  }

  ListView view_;
  wxFont font_;
  int rowHeight_ = 18;
};

}  // namespace

WxPopupWindows::WxPopupWindows() = default;

WxPopupWindows::~WxPopupWindows() = default;

skin::WindowId WxPopupWindows::track(wxWindow* window, skin::WindowId popup, PopupWindowEvents* events) {
  const skin::WindowId id = idOf(window);
  records_[id] = Record{window, popup == 0 ? id : popup, events};
  std::weak_ptr<int> alive = token_;
  window->Bind(wxEVT_DESTROY, [this, alive, id](wxWindowDestroyEvent& event) {
    event.Skip();
    if (!alive.expired()) records_.erase(id);
  });
  return id;
}

wxWindow* WxPopupWindows::live(skin::WindowId id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : it->second.window;
}

PopupWindowEvents* WxPopupWindows::eventsOf(skin::WindowId id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : it->second.events;
}

bool WxPopupWindows::mainWindowPlacement(ScreenRect& main, ScreenRect& workArea) {
  return mainWindowPlacementOnScreen(main, workArea);
}

void WxPopupWindows::enableMainWindow(bool enabled) {
  if (wxWindow* owner = programMainWindow()) owner->Enable(enabled);
}

void WxPopupWindows::activateMainWindow() {
  // Brought forward, the window gives the keyboard back to the control that had it, the command
  // line. Focus put on the bare frame here would take that place, and until something moved it
  // on, the keys typed after the dialog closed went nowhere.
  if (wxWindow* owner = programMainWindow()) owner->Raise();
}

void WxPopupWindows::handKeyboardOver(skin::WindowId popup, skin::WindowId to) {
  platform::handKeyboardOver(live(popup), to == 0 ? programMainWindow() : live(to));
}

skin::Point WxPopupWindows::clientToScreen(skin::WindowId window, skin::Point point) const {
  wxWindow* w = windowOf(window);
  return w != nullptr ? pointOf(screenOrigin(w) + wxPointOf(point)) : point;
}

skin::WindowId WxPopupWindows::makePopup(const std::string& title, int x, int y, int width, int height, bool sizable,
                                         PopupWindowEvents* events) {
  wxWindow* owner = programMainWindow();
  long style = wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxCLIP_CHILDREN;
  if (owner != nullptr) style |= wxFRAME_FLOAT_ON_PARENT;
  if (sizable) style |= wxRESIZE_BORDER;
  auto* frame = new PopupFrame(owner, wxID_ANY, platform::toWx(title), wxPoint(x, y), wxDefaultSize, style);
  frame->SetClientSize(width, height);
  if (sizable) frame->SetMinClientSize(wxSize(width * 4 / 5, height * 2 / 3));
  const skin::WindowId id = track(frame, 0, events);
  std::weak_ptr<int> alive = token_;
  frame->Bind(wxEVT_CLOSE_WINDOW, [this, alive, id, frame](wxCloseEvent&) {
    // The owner ends the window; a window nobody owns any more goes at once.
    PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id);
    if (owner != nullptr)
      owner->onPopupClose(id);
    else
      frame->Destroy();
  });
  frame->Bind(wxEVT_SIZE, [this, alive, id](wxSizeEvent& event) {
    event.Skip();
    // After the skin has laid the form out for the new size.
    wxTheApp->CallAfter([this, alive, id] {
      if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id)) owner->onPopupResized(id);
    });
  });
  frame->Bind(wxEVT_ACTIVATE, [this, alive, id](wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive()) {
      wxTheApp->CallAfter([this, alive, id] {
        if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id)) owner->onPopupFocusLost(id);
      });
      return;
    }
    wxTheApp->CallAfter([this, alive, id] {
      if (alive.expired()) return;
      auto* popup = dynamic_cast<wxTopLevelWindow*>(live(id));
      if (popup != nullptr && popup->IsActive() && eventsOf(id) != nullptr) givePopupTheKeyboard(*popup);
      if (PopupWindowEvents* owner = eventsOf(id)) owner->onPopupFocused(id);
    });
  });
  // Escape and Enter are answered here, before the control with the keyboard sees them, so that
  // every kind of control leaves them to the dialog alike. A field takes the other keys natively;
  // for any other control they go on to it and no further: let on, they would climb to the main
  // window, which hands a key nothing took to the command line, and the keyboard with it.
  frame->Bind(wxEVT_CHAR_HOOK, [this, alive, id](wxKeyEvent& event) {
    if (!alive.expired() && dialogKey(id, event)) return;
    if (dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) != nullptr)
      event.Skip();
    else
      event.DoAllowNextEvent();
  });
  frame->Bind(wxEVT_MOTION, [this, alive, id, frame](wxMouseEvent& event) {
    event.Skip();
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id))
      owner->onPopupMouseMove(id, pointOf(frame->ClientToScreen(event.GetPosition())), event.LeftIsDown());
  });
  frame->Bind(wxEVT_MOUSEWHEEL, [this, alive, id](wxMouseEvent& event) {
    const int notches = event.GetWheelDelta() > 0 ? event.GetWheelRotation() / event.GetWheelDelta() : 0;
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || notches == 0) return event.Skip();
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id)) owner->onPopupWheel(id, notches);
  });
  frame->Show();
  frame->Raise();
  // Once the dialog has made its controls: the keyboard is in the dialog from the moment the window
  // manager activates it.
  wxTheApp->CallAfter([this, alive, id] {
    wxWindow* popup = alive.expired() ? nullptr : live(id);
    if (popup != nullptr && eventsOf(id) != nullptr) givePopupTheKeyboard(*popup);
  });
  return id;
}

skin::WindowId WxPopupWindows::createField(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) {
  wxWindow* parent = live(popup);
  if (parent == nullptr) return 0;
  auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxPoint(rect.left, rect.top),
                               wxSize(std::max(rect.width(), 1), std::max(rect.height(), 1)),
                               wxBORDER_NONE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
  const skin::WindowId id = track(field, popup, events);
  std::weak_ptr<int> alive = token_;
  field->Bind(wxEVT_TEXT, [this, alive, id](wxCommandEvent& event) {
    event.Skip();
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id)) owner->onFieldChanged(id);
  });
  // Escape and Enter reach the owner through the pop-up's key hook (dialogKey).
  field->Bind(wxEVT_KEY_DOWN, [this, alive, id](wxKeyEvent& event) {
    PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id);
    if (event.GetKeyCode() != WXK_TAB || owner == nullptr || !owner->onFieldKey(id, FieldKey::Tab)) event.Skip();
  });
  return id;
}

skin::WindowId WxPopupWindows::createKeyBox(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) {
  wxWindow* parent = live(popup);
  if (parent == nullptr) return 0;
  std::weak_ptr<int> alive = token_;
  auto id = std::make_shared<skin::WindowId>(0);
  keepFirstChildInPlace(*parent);
  auto* box = new KeyBox(parent, wxRectOf(rect), [this, alive, id](const wxKeyEvent& event) {
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(*id))
      owner->onKeyCaptured(*id, platform::keyStrokeOf(event));
  });
  *id = track(box, popup, events);
  return *id;
}

skin::WindowId WxPopupWindows::createKeySink(skin::WindowId popup, PopupWindowEvents* events) {
  wxWindow* parent = live(popup);
  if (parent == nullptr) return 0;
  keepFirstChildInPlace(*parent);
  auto* sink = new KeySink(parent);
  const skin::WindowId id = track(sink, popup, events);
  std::weak_ptr<int> alive = token_;
  // Every key ends here, before it climbs to the windows around the pop-up: the main window
  // would hand it to the command line (and take the keyboard from the pop-up).
  sink->Bind(wxEVT_CHAR_HOOK, [this, alive, id, popup](wxKeyEvent& event) {
    // Escape and Enter answer the dialog as they do from any other control; the dialog may be gone
    // then.
    if (alive.expired() || dialogKey(popup, event)) return;
    if (PopupWindowEvents* owner = eventsOf(id)) owner->onKeyCaptured(id, platform::keyStrokeOf(event));
  });
  return id;
}

skin::WindowId WxPopupWindows::createList(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) {
  wxWindow* parent = live(popup);
  if (parent == nullptr) return 0;
  auto* list = new ListWindow(parent, wxRectOf(rect));
  const skin::WindowId id = track(list, popup, events);
  std::weak_ptr<int> alive = token_;
  auto clicked = [this, alive, id, list](wxMouseEvent& event, bool doubleClick) {
    list->SetFocus();
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id))
      owner->onListRowClicked(id, event.GetY() / list->rowHeight(), doubleClick);
  };
  list->Bind(wxEVT_LEFT_DOWN, [clicked](wxMouseEvent& event) { clicked(event, false); });
  list->Bind(wxEVT_LEFT_DCLICK, [clicked](wxMouseEvent& event) { clicked(event, true); });
  list->Bind(wxEVT_MOUSEWHEEL, [this, alive, id](wxMouseEvent& event) {
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelRotation() / event.GetWheelDelta() : 0;
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id)) owner->onListWheel(id, delta);
  });
  list->Bind(wxEVT_KEY_DOWN, [this, alive, id](wxKeyEvent& event) {
    std::optional<ListKey> key;
    switch (event.GetKeyCode()) {
      case WXK_UP:
      case WXK_NUMPAD_UP:
        key = ListKey::Up;
        break;
      case WXK_DOWN:
      case WXK_NUMPAD_DOWN:
        key = ListKey::Down;
        break;
      case WXK_PAGEUP:
      case WXK_NUMPAD_PAGEUP:
        key = ListKey::PageUp;
        break;
      case WXK_PAGEDOWN:
      case WXK_NUMPAD_PAGEDOWN:
        key = ListKey::PageDown;
        break;
      case WXK_HOME:
      case WXK_NUMPAD_HOME:
        key = ListKey::Home;
        break;
      case WXK_END:
      case WXK_NUMPAD_END:
        key = ListKey::End;
        break;
      default:
        break;
    }
    PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id);
    if (owner == nullptr || !key) return event.Skip();
    owner->onListKey(id, *key);
  });
  list->Bind(wxEVT_SET_FOCUS, [list](wxFocusEvent& event) {
    event.Skip();
    list->Refresh();
  });
  list->Bind(wxEVT_KILL_FOCUS, [list](wxFocusEvent& event) {
    event.Skip();
    list->Refresh();
  });
  return id;
}

skin::WindowId WxPopupWindows::createEditor(skin::WindowId popup, const EdgeRect& rect, PopupWindowEvents* events) {
  wxWindow* parent = live(popup);
  if (parent == nullptr) return 0;
  auto* editor = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxPoint(rect.left, rect.top),
                                wxSize(std::max(rect.width(), 1), std::max(rect.height(), 1)),
                                wxBORDER_NONE | wxTE_MULTILINE | wxTE_DONTWRAP | wxTE_PROCESS_TAB | wxHSCROLL);
  const skin::WindowId id = track(editor, popup, events);
  std::weak_ptr<int> alive = token_;
  editor->Bind(wxEVT_TEXT, [this, alive, id](wxCommandEvent& event) {
    event.Skip();
    if (PopupWindowEvents* owner = alive.expired() ? nullptr : eventsOf(id)) owner->onFieldChanged(id);
  });
  return id;
}

bool WxPopupWindows::dialogKey(skin::WindowId popup, const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  const bool escape = code == WXK_ESCAPE;
  if (!escape && code != WXK_RETURN && code != WXK_NUMPAD_ENTER) return false;
  // Alt- or Ctrl-Enter is not a dialog's Enter (nor a key the dialog answers).
  if (event.HasAnyModifiers()) return false;
  wxWindow* focused = wxWindow::FindFocus();
  auto control = focused != nullptr ? records_.find(idOf(focused)) : records_.end();
  if (control != records_.end() && control->second.popup == popup && control->first != popup) {
    // A key box names the key; an editor types Enter into its text.
    if (dynamic_cast<KeyBox*>(focused) != nullptr) return false;
    if (auto* text = dynamic_cast<wxTextCtrl*>(focused)) {
      if (text->IsMultiLine() && !escape) return false;
      PopupWindowEvents* owner = control->second.events;
      if (owner != nullptr && owner->onFieldKey(control->first, escape ? FieldKey::Escape : FieldKey::Enter))
        return true;
    }
  }
  // The field's owner may have made or dropped windows: the pop-up is looked up again.
  PopupWindowEvents* owner = eventsOf(popup);
  if (owner == nullptr) return false;
  return escape ? owner->onPopupEscape(popup) : owner->onPopupEnter(popup);
}

void WxPopupWindows::forget(skin::WindowId popup) {
  for (auto& [id, record] : records_) {
    if (record.popup == popup) record.events = nullptr;
  }
}

void WxPopupWindows::place(skin::WindowId control, const EdgeRect& rect) {
  if (wxWindow* w = live(control)) w->SetSize(wxRectOf(rect));
}

void WxPopupWindows::showControl(skin::WindowId control, bool shown) {
  if (wxWindow* w = live(control)) w->Show(shown);
}

void WxPopupWindows::setPointer(skin::WindowId popup, WindowCursor pointer) {
  if (wxWindow* w = live(popup)) w->SetCursor(wxCursorOf(pointer));
}

skin::Point WxPopupWindows::cursorPosition() const { return pointOf(wxGetMousePosition()); }

void WxPopupWindows::warpPointer(skin::WindowId popup, skin::Point screen) {
  wxWindow* w = live(popup);
  if (w == nullptr) return;
  const wxPoint at = w->ScreenToClient(wxPoint(screen.x, screen.y));
  w->WarpPointer(at.x, at.y);
}

int WxPopupWindows::screenHeight(skin::WindowId popup) const {
  wxWindow* w = live(popup);
  const int display = w != nullptr ? wxDisplay::GetFromWindow(w) : wxNOT_FOUND;
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry().height;
}

void WxPopupWindows::resizePopup(skin::WindowId popup, int width, int height) {
  if (wxWindow* w = live(popup)) w->SetClientSize(width, height);
}

void WxPopupWindows::setPopupTitle(skin::WindowId popup, const std::string& title) {
  if (wxWindow* w = live(popup)) w->SetLabel(platform::toWx(title));
}

void WxPopupWindows::focus(skin::WindowId window) {
  wxWindow* w = live(window);
  if (w == nullptr) return;
  if (wxWindow* top = wxGetTopLevelParent(w); top != nullptr && top != w) top->Raise();
  w->SetFocus();
}

void WxPopupWindows::setText(skin::WindowId control, const std::string& text) {
  wxWindow* w = live(control);
  if (auto* box = dynamic_cast<KeyBox*>(w)) {
    box->setText(platform::toWx(text));
  } else if (auto* field = dynamic_cast<wxTextCtrl*>(w)) {
    const long at = field->GetInsertionPoint();
    field->ChangeValue(platform::toWx(text));
    if (field->IsMultiLine()) field->SetStyle(0, field->GetLastPosition(), field->GetDefaultStyle());
    field->SetInsertionPoint(std::min(at, field->GetLastPosition()));
  }
}

std::string WxPopupWindows::text(skin::WindowId control) const {
  if (auto* field = dynamic_cast<wxTextCtrl*>(live(control))) return platform::fromWx(field->GetValue());
  return {};
}

void WxPopupWindows::selection(skin::WindowId control, int& start, int& end) const {
  start = end = 0;
  if (auto* field = dynamic_cast<wxTextCtrl*>(live(control))) {
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    start = static_cast<int>(from);
    end = static_cast<int>(to);
  }
}

void WxPopupWindows::setSelection(skin::WindowId control, int start, int end) {
  if (auto* field = dynamic_cast<wxTextCtrl*>(live(control))) field->SetSelection(start, end);
}

void WxPopupWindows::setReadOnly(skin::WindowId control, bool readOnly) {
  if (auto* field = dynamic_cast<wxTextCtrl*>(live(control))) field->SetEditable(!readOnly);
}

void WxPopupWindows::setLook(skin::WindowId control, const skin::Font& font, ColorRef text, ColorRef background) {
  wxWindow* w = live(control);
  if (w == nullptr) return;
  w->SetFont(painter_.fontOf(font));
  w->SetForegroundColour(colorOf(text));
  w->SetBackgroundColour(colorOf(background));
  if (auto* editor = dynamic_cast<wxTextCtrl*>(w); editor != nullptr && editor->IsMultiLine()) {
    // A multi-line text keeps a style of its own: the font and colours go to it too, the font's
    // size in points, as its text view reads it (a size in pixels comes out smaller there).
    wxFont sized = painter_.fontOf(font);
    const int ppi = wxScreenDC().GetPPI().y;
    if (ppi > 0) sized.SetFractionalPointSize(std::max(1, font.size) * 72.0 / ppi);
    editor->SetFont(sized);
    const wxTextAttr style(colorOf(text), colorOf(background), sized);
    editor->SetDefaultStyle(style);
    editor->SetStyle(0, editor->GetLastPosition(), style);
  }
  w->Refresh();
}

void WxPopupWindows::showList(skin::WindowId list, const ListView& view) {
  if (auto* w = dynamic_cast<ListWindow*>(live(list))) w->show(view, painter_.fontOf(view.font), rowHeight(view.font));
}

int WxPopupWindows::rowHeight(const skin::Font& font) const { return lineHeightOf(painter_.fontOf(font)) + 6; }

}  // namespace kestrane
