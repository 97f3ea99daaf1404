#include "kestrane/link/windows/wx/WxFrameWindows.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <utility>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/popupwin.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/link/windows/wx/FlashOverlay.h"
#include "kestrane/link/windows/wx/RowLabel.h"
#include "kestrane/platform/wx/CoveredWindows.h"
#include "kestrane/platform/wx/KeyboardHandover.h"
#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxText.h"
#include "kestrane/platform/wx/WxWindowLifetime.h"
#include "kestrane/skin/Instance.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

constexpr long kSurfaceStyle = wxBORDER_NONE | wxCLIP_CHILDREN;

// The window every floating frame lives in. wx's idle pass visits each window of the program on
// every turn of the event loop; the frames want nothing of it (they draw when painted and hear
// input through events), so it stops here: the idle program costs as much with thousands of
// frames as with a few.
class FloatAreaSurface : public platform::SurfaceWindow {
 public:
  using SurfaceWindow::SurfaceWindow;

  bool SendIdleEvents(wxIdleEvent& event) override {
    OnInternalIdle();
    if (wxIdleEvent::GetMode() != wxIDLE_PROCESS_ALL && !HasExtraStyle(wxWS_EX_PROCESS_IDLE)) return false;
    event.SetEventObject(this);
    HandleWindowEvent(event);
    return event.MoreRequested();
  }
};
// The frame a window has on the desktop. Its skin draws its border and caption, so it asks the
// window manager for no decoration; wx then also tells the window manager (through the Motif
// hints) that the window may only be moved, and the manager refuses the player's resizing and
// maximizing. The hints here allow what the window allows.
//
// The desktop maximizes and restores the window on its own time, and on its own (its window menu,
// its keys): the shell tells of each change once the desktop has made it. wx tells of a maximize
// alone, so the toolkit's own signal is heard.
class DesktopShell : public wxFrame {
 public:
  DesktopShell(wxWindow* owner, const wxString& title, bool sizable,
               std::function<void(wxNonOwnedWindow*, bool)> maximizeChanged)
      : wxFrame(owner, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                // Without a resize border GTK fixes the frame's size for the desktop (a minimum
                // and maximum of its size): the window manager could not size it at all.
                wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE | wxRESIZE_BORDER),
        sizable_(sizable),
        maximizeChanged_(std::move(maximizeChanged)) {
    if (m_widget != nullptr) g_signal_connect(m_widget, "window-state-event", G_CALLBACK(onWindowState), this);
  }

  ~DesktopShell() override {
    if (m_widget != nullptr) g_signal_handlers_disconnect_by_data(m_widget, this);
  }
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  void setSizable(bool sizable) {
    sizable_ = sizable;
    tellWindowManager();
  }

  void GTKHandleRealized() override {
    wxFrame::GTKHandleRealized();
    tellWindowManager();
  }

 private:
  void tellWindowManager() {
    GdkWindow* window = m_widget != nullptr ? gtk_widget_get_window(m_widget) : nullptr;
    if (window == nullptr) return;
    const int sizing = sizable_ ? GDK_FUNC_RESIZE | GDK_FUNC_MAXIMIZE : 0;
    gdk_window_set_functions(window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE | sizing));
  }

  static gboolean onWindowState(GtkWidget* /*widget*/, GdkEventWindowState* event, DesktopShell* shell) {
    if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
      const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
      // Told from the event loop, where the program's handlers run: the owner may end the shell.
      shell->CallAfter([shell, maximized] {
        if (shell->maximizeChanged_) shell->maximizeChanged_(shell, maximized);
      });
    }
    return FALSE;
  }

  bool sizable_;
  std::function<void(wxNonOwnedWindow*, bool)> maximizeChanged_;
};

// The default skin's colour behind text and content.
wxColour ink() { return wxColour(0x10, 0x13, 0x17); }

bool isMouseEvent(wxEventType t) {
  return t == wxEVT_MOTION || t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_UP || t == wxEVT_LEFT_DCLICK ||
         t == wxEVT_MIDDLE_DOWN || t == wxEVT_MIDDLE_UP || t == wxEVT_RIGHT_DOWN || t == wxEVT_RIGHT_UP ||
         t == wxEVT_MOUSEWHEEL;
}

int buttonOf(const wxMouseEvent& event) {
  switch (event.GetButton()) {
    case wxMOUSE_BTN_RIGHT:
      return 2;
    case wxMOUSE_BTN_MIDDLE:
      return 4;
    default:
      return 1;
  }
}

PointerEvent::Type typeOf(wxEventType t) {
  if (t == wxEVT_LEFT_DOWN || t == wxEVT_MIDDLE_DOWN || t == wxEVT_RIGHT_DOWN) return PointerEvent::Type::Down;
  if (t == wxEVT_LEFT_UP || t == wxEVT_MIDDLE_UP || t == wxEVT_RIGHT_UP) return PointerEvent::Type::Up;
  if (t == wxEVT_LEFT_DCLICK) return PointerEvent::Type::DoubleClick;
  if (t == wxEVT_MOUSEWHEEL) return PointerEvent::Type::Wheel;
  return PointerEvent::Type::Move;
}

PointerEvent pointerOf(const wxMouseEvent& event) {
  PointerEvent pointer;
  pointer.type = typeOf(event.GetEventType());
  pointer.button = buttonOf(event);
  pointer.at = pointOf(event.GetPosition());
  pointer.wheel = event.GetWheelRotation();
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  const wxPoint at = event.GetPosition();
  pointer.screen = [window, at] {
    return pointOf(window != nullptr ? window->ClientToScreen(at) : wxGetMousePosition());
  };
  return pointer;
}

}  // namespace

WxFrameWindows::WxFrameWindows(wxWindow* mainWindow) : main_(mainWindow) {
  floatArea_ = new FloatAreaSurface(main_, wxID_ANY, wxDefaultPosition, wxSize(1, 1), kSurfaceStyle);
  floatArea_->SetBackgroundColour(ink());
  Record area;
  area.window = floatArea_;
  area.widget = floatArea_->GetHandle();
  records_[idOf(floatArea_)] = area;
  byWidget_[area.widget] = idOf(floatArea_);
  std::weak_ptr<int> alive = token_;
  floatArea_->Bind(wxEVT_DESTROY, [this, alive](wxWindowDestroyEvent& event) {
    event.Skip();
    if (alive.expired() || event.GetEventObject() != floatArea_) return;
    byWidget_.erase(floatArea_->GetHandle());
    floatArea_ = nullptr;
  });
  main_->Bind(wxEVT_DESTROY, [this, alive](wxWindowDestroyEvent& event) {
    event.Skip();
    if (alive.expired() || event.GetEventObject() != main_) return;
    main_ = nullptr;
    gesture_.end();
  });
  wxEvtHandler::AddFilter(this);
}

WxFrameWindows::~WxFrameWindows() {
  wxEvtHandler::RemoveFilter(this);
  if (main_ != nullptr && main_->HasCapture()) main_->ReleaseMouse();
}

WxFrameWindows::Record* WxFrameWindows::find(WindowId window) {
  auto it = records_.find(window);
  return it == records_.end() ? nullptr : &it->second;
}

const WxFrameWindows::Record* WxFrameWindows::find(WindowId window) const {
  auto it = records_.find(window);
  return it == records_.end() ? nullptr : &it->second;
}

wxWindow* WxFrameWindows::hostOf(const Record& record) const {
  return record.shell != nullptr ? static_cast<wxWindow*>(record.shell) : record.window;
}

WindowId WxFrameWindows::createWindow(Kind kind, WindowId parent, const EdgeRect& rect, FrameWindowEvents* events) {
  Record record;
  record.kind = kind;
  record.events = events;
  const wxSize size(std::max(rect.width(), 1), std::max(rect.height(), 1));
  auto* window = new platform::SurfaceWindow();
  window->Hide();
  if (parent == 0) {
    record.window = window;
    makeShell(record);
    window->Create(record.shell, wxID_ANY, wxPoint(0, 0), size, kSurfaceStyle);
    record.shell->SetPosition(wxPoint(rect.left, rect.top));
    record.shell->SetClientSize(size);
  } else {
    window->Create(windowOf(parent), wxID_ANY, wxPoint(rect.left, rect.top), size, kSurfaceStyle);
  }
  record.window = window;
  // What a transparent skin leaves shows the float area's ink, as the windows behind would.
  window->SetBackgroundColour(kind == Kind::DragImage ? *wxBLACK : ink());
  platform::paintBackgroundOnly(*window);
  platform::drawNothingInsideWhileCovered(*window);
  const WindowId id = idOf(window);

  std::weak_ptr<int> alive = token_;
  window->Bind(wxEVT_DESTROY, [this, alive, window](wxWindowDestroyEvent& event) {
    event.Skip();
    if (!alive.expired() && event.GetEventObject() == window) forget(window);
  });
  // The skin's close button and the desktop's close both ask the owner.
  window->Bind(wxEVT_CLOSE_WINDOW, [this, alive, id](wxCloseEvent& event) {
    if (alive.expired()) return event.Skip();
    if (Record* r = find(id); r != nullptr && r->events != nullptr) r->events->onCloseRequest();
  });
  record.widget = window->GetHandle();
  byWidget_[record.widget] = id;
  records_[id] = record;
  trackChild(id, true);
  return id;
}

void WxFrameWindows::makeShell(Record& record) {
  wxWindow* owner = main_ != nullptr ? wxGetTopLevelParent(main_) : nullptr;
  // A plain surface of its own (the splash) is a pop-up that never takes the keyboard, as are the
  // drag images.
  if (record.kind == Kind::DragImage || record.kind == Kind::DropIndicator || record.kind == Kind::Plain) {
    record.shell = new wxPopupWindow(owner, wxBORDER_NONE);
  } else {
    record.shell = new DesktopShell(
        owner, platform::toWx(record.title), record.sizingBorder,
        [this, alive = std::weak_ptr<int>(token_), id = idOf(record.window)](wxNonOwnedWindow* shell, bool on) {
          if (alive.expired()) return;
          // A shell the window has left (back in the main window) tells nothing.
          if (Record* r = find(id); r != nullptr && r->shell == shell && r->events != nullptr)
            r->events->onMaximizeChanged(on);
        });
  }
  record.maximizeAsked = false;
  wxNonOwnedWindow* shell = record.shell;
  const WindowId id = idOf(record.window);
  std::weak_ptr<int> alive = token_;
  shell->Bind(wxEVT_CLOSE_WINDOW, [this, alive, id](wxCloseEvent& event) {
    if (alive.expired()) return event.Skip();
    if (event.CanVeto()) event.Veto();
    if (Record* r = find(id); r != nullptr && r->events != nullptr) r->events->onCloseRequest();
  });
  shell->Bind(wxEVT_ACTIVATE, [this, alive, id](wxActivateEvent& event) {
    event.Skip();
    if (alive.expired() || !event.GetActive()) return;
    if (Record* r = find(id); r != nullptr && r->events != nullptr) r->events->onActivated();
  });
  // The desktop sized the shell (maximize, restore): the window follows and its owner hears it.
  shell->Bind(wxEVT_SIZE, [this, alive, id, shell](wxSizeEvent& event) {
    event.Skip();
    if (alive.expired()) return;
    Record* r = find(id);
    if (r == nullptr || r->shell != shell) return;
    const wxSize size = shell->GetClientSize();
    if (r->window->GetSize() == size) return;
    r->window->SetSize(size);
    if (r->events != nullptr) r->events->onSized(size.x, size.y);
  });
}

void WxFrameWindows::dropShell(Record& record) {
  if (record.shell == nullptr) return;
  wxNonOwnedWindow* shell = record.shell;
  record.shell = nullptr;
  // The window goes back into the main window, and the keyboard with it, before the shell hides.
  platform::handKeyboardOver(shell, main_);
  shell->Hide();
  shell->Destroy();
}

void WxFrameWindows::forget(wxWindow* window) {
  const WindowId id = idOf(window);
  auto it = records_.find(id);
  if (it == records_.end()) return;
  FrameWindowEvents* events = it->second.events;
  byWidget_.erase(it->second.widget);
  records_.erase(it);
  std::erase(areaOrder_, id);
  gesture_.windowGone(id);
  if (events != nullptr) events->onWindowGone();
}

void WxFrameWindows::destroyWindow(WindowId window) {
  Record* r = find(window);
  if (r == nullptr) return;
  r->events = nullptr;
  gesture_.windowGone(window);
  wxWindow* host = hostOf(*r);
  byWidget_.erase(r->widget);
  // A window of its own on the desktop with the keyboard hands it to the main window before it goes.
  if (r->shell != nullptr) platform::handKeyboardOver(r->shell, main_);
  records_.erase(window);
  std::erase(areaOrder_, window);
  // The window may be the one whose event is running: it goes once that event returned.
  platform::destroyAfterEvent(host);
}

void WxFrameWindows::setParent(WindowId window, WindowId parent) {
  Record* r = find(window);
  if (r == nullptr) return;
  if (parent == 0) {
    if (r->shell != nullptr) return;
    const wxPoint at = r->window->GetScreenPosition();
    const bool shown = r->window->IsShown();
    makeShell(*r);
    r->window->Reparent(r->shell);
    r->window->Move(0, 0);
    r->shell->SetPosition(at);
    r->shell->SetClientSize(r->window->GetSize());
    if (shown) r->shell->Show();
  } else {
    wxWindow* to = windowOf(parent);
    if (r->shell == nullptr && r->window->GetParent() == to) return;
    const bool shown = isShown(window);
    r->window->Reparent(to);
    dropShell(*r);
    r->window->Show(shown);
  }
  trackChild(window, true);
}

WindowId WxFrameWindows::parentOf(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr || r->shell != nullptr) return 0;
  return WxWindowPrimitives::parentOf(window);
}

void WxFrameWindows::setEvents(WindowId window, FrameWindowEvents* events) {
  if (Record* r = find(window)) r->events = events;
}

EdgeRect WxFrameWindows::rect(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr) return {};
  if (r->shell == nullptr) return WxWindowPrimitives::rect(window);
  return edgeRectOf(wxRect(r->shell->GetPosition(), r->window->GetSize()));
}

void WxFrameWindows::setRect(WindowId window, const EdgeRect& rect) {
  Record* r = find(window);
  if (r == nullptr) return;
  const wxSize size(std::max(rect.width(), 1), std::max(rect.height(), 1));
  if (r->shell != nullptr) {
    r->window->SetSize(size);
    r->shell->SetSize(rect.left, rect.top, -1, -1, wxSIZE_ALLOW_MINUS_ONE | wxSIZE_USE_EXISTING);
    r->shell->SetClientSize(size);
  } else {
    r->window->SetSize(rect.left, rect.top, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
  }
}

EdgeRect WxFrameWindows::screenRect(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr) return {};
  return edgeRectOf(wxRect(screenOrigin(r->window), r->window->GetSize()));
}

void WxFrameWindows::show(WindowId window, bool shown) {
  if (window != 0 && (window == idOf(floatArea_) || window == idOf(main_)))
    return WxWindowPrimitives::show(window, shown);
  Record* r = find(window);
  if (r == nullptr) return;
  r->window->Show(shown);
  if (r->shell != nullptr) {
    // Hidden with the keyboard, it hands the keyboard to the main window first: the window manager
    // gives it on only a moment later, and the keys typed meanwhile would reach no window.
    if (!shown) platform::handKeyboardOver(r->shell, main_);
    if (shown && (r->kind == Kind::DragImage || r->kind == Kind::Plain)) {
      // A pop-up shows without taking the focus.
      r->shell->Show();
    } else {
      r->shell->Show(shown);
    }
  }
}

bool WxFrameWindows::isShown(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr) return false;
  return r->window->IsShown() && (r->shell == nullptr || r->shell->IsShown());
}

void WxFrameWindows::showChildren(WindowId window, bool shown) {
  const Record* r = find(window);
  if (r == nullptr) return;
  for (wxWindow* child : r->window->GetChildren()) child->Show(shown);
}

void WxFrameWindows::trackChild(WindowId window, bool top) {
  std::erase(areaOrder_, window);
  if (parentOf(window) != idOf(floatArea_)) return;
  if (top)
    areaOrder_.push_back(window);
  else
    areaOrder_.insert(areaOrder_.begin(), window);
}

void WxFrameWindows::raise(WindowId window) {
  Record* r = find(window);
  if (r == nullptr) return;
  if (r->kind == Kind::Plain && r->shell != nullptr && r->shell->IsShown()) {
    // A pop-up of its own comes to the top by being shown again: raising it restacks only its inside.
    r->shell->Hide();
    r->shell->Show();
    r->window->Refresh();
  } else {
    hostOf(*r)->Raise();
  }
  trackChild(window, true);
}

void WxFrameWindows::lower(WindowId window) {
  Record* r = find(window);
  if (r == nullptr) return;
  hostOf(*r)->Lower();
  trackChild(window, false);
}

std::vector<WindowId> WxFrameWindows::floatAreaChildren() const {
  return std::vector<WindowId>(areaOrder_.rbegin(), areaOrder_.rend());
}

void WxFrameWindows::setTitle(WindowId window, const std::string& text) {
  Record* r = find(window);
  if (r == nullptr) return;
  r->title = text;
  r->window->SetLabel(platform::toWx(text));
  if (auto* frame = dynamic_cast<wxTopLevelWindow*>(r->shell)) frame->SetTitle(platform::toWx(text));
}

void WxFrameWindows::setSizingBorder(WindowId window, bool on) {
  Record* r = find(window);
  if (r == nullptr) return;
  r->sizingBorder = on;
  if (auto* shell = dynamic_cast<DesktopShell*>(r->shell)) shell->setSizable(on);
}

void WxFrameWindows::setMaximized(WindowId window, bool on) {
  Record* r = find(window);
  auto* frame = r != nullptr ? dynamic_cast<wxTopLevelWindow*>(r->shell) : nullptr;
  if (frame == nullptr) return;
  // The state read back is what the desktop has done so far: a request it has yet to carry out
  // does not show in it, and one that undoes it goes out all the same.
  if (frame->IsMaximized() == on && r->maximizeAsked == on) return;
  r->maximizeAsked = on;
  frame->Maximize(on);
}

bool WxFrameWindows::isMaximized(WindowId window) const {
  const Record* r = find(window);
  auto* frame = r != nullptr ? dynamic_cast<wxTopLevelWindow*>(r->shell) : nullptr;
  return frame != nullptr && frame->IsMaximized();
}

void WxFrameWindows::flash(WindowId window) {
  const Record* r = find(window);
  if (r == nullptr || !r->window->IsShownOnScreen()) return;
  FlashOverlay::over(r->window);
}

void WxFrameWindows::repaintNow(WindowId window) {
  wxWindow* target = window != 0 && window == idOf(main_) ? main_ : nullptr;
  if (const Record* r = find(window)) target = hostOf(*r);
  if (target == nullptr) return;
  target->Refresh(false);
  target->Update();
}

void WxFrameWindows::captureMouse(WindowId window) { gesture_.own(window); }

void WxFrameWindows::releaseMouse(WindowId window) { gesture_.release(window); }

bool WxFrameWindows::mouseCaptured() const { return gesture_.running() || wxWindow::GetCapture() != nullptr; }

WindowId WxFrameWindows::windowUnderCursor() const {
  // The toolkit knows the window under the pointer from one question to the X server (walking
  // every window of the program asks about each one); its widget and the widgets around it lead
  // to the innermost record.
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  GdkWindow* under = pointer != nullptr ? gdk_device_get_window_at_position(pointer, nullptr, nullptr) : nullptr;
  if (under == nullptr) return 0;
  gpointer data = nullptr;
  gdk_window_get_user_data(under, &data);
  for (GtkWidget* widget = GTK_IS_WIDGET(data) ? GTK_WIDGET(data) : nullptr; widget != nullptr;
       widget = gtk_widget_get_parent(widget)) {
    if (auto it = byWidget_.find(widget); it != byWidget_.end()) return it->second;
  }
  return 0;
}

bool WxFrameWindows::focusInside(WindowId window) const {
  return find(window) != nullptr && WxWindowPrimitives::focusInside(window);
}

EdgeRect WxFrameWindows::desktopRect() const {
  const int index = main_ != nullptr ? wxDisplay::GetFromWindow(main_) : wxNOT_FOUND;
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  return edgeRectOf(area);
}

void WxFrameWindows::createCheckBox(WindowId parent, int controlId, const EdgeRect& rect) {
  if (find(parent) == nullptr) return;
  auto* box = new wxCheckBox(windowOf(parent), controlId, wxString(), wxPoint(rect.left, rect.top),
                             wxSize(rect.width(), rect.height()));
  std::weak_ptr<int> alive = token_;
  box->Bind(wxEVT_CHECKBOX, [this, alive, parent, controlId](wxCommandEvent& event) {
    if (alive.expired()) return;
    if (Record* r = find(parent); r != nullptr && r->events != nullptr)
      r->events->onCheckBox(controlId, event.IsChecked());
  });
  // While a box has the focus, the command line does not take it back.
  box->Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& event) {
    event.Skip();
    commandInputHooks().setInputFocusBlocked(true);
  });
}

void WxFrameWindows::createLabel(WindowId parent, int controlId, const EdgeRect& rect, const std::string& text) {
  if (find(parent) == nullptr) return;
  std::weak_ptr<int> alive = token_;
  // The label is drawn on its parent's skin.
  wxColour background = ink();
  if (SkinForm* skin = skinForm()) {
    if (const skin::Object* root = skin->engine().objectOf(parent)) {
      const skin::Color c = root->backgroundColor();
      if (c.a != 0) background = wxColour(c.r, c.g, c.b);
    }
  }
  new RowLabel(windowOf(parent), controlId, wxRectOf(rect), platform::toWx(text), background,
               [this, alive, parent, controlId] {
                 if (alive.expired()) return;
                 if (Record* r = find(parent); r != nullptr && r->events != nullptr) r->events->onLabelPress(controlId);
               });
}

void WxFrameWindows::destroyControl(WindowId parent, int controlId) {
  if (find(parent) == nullptr) return;
  if (wxWindow* control = windowOf(parent)->FindWindow(controlId)) {
    // Its own click may be what ends it: it goes once that returned.
    control->SetId(wxID_ANY);
    platform::destroyAfterEvent(control);
  }
}

void WxFrameWindows::setControlText(WindowId parent, int controlId, const std::string& text) {
  if (find(parent) == nullptr) return;
  if (wxWindow* control = windowOf(parent)->FindWindow(controlId)) {
    control->SetLabel(platform::toWx(text));
    control->Refresh();
  }
}

void WxFrameWindows::setChecked(WindowId parent, int controlId, bool checked) {
  if (find(parent) == nullptr) return;
  if (auto* box = dynamic_cast<wxCheckBox*>(windowOf(parent)->FindWindow(controlId))) box->SetValue(checked);
}

bool WxFrameWindows::isChecked(WindowId parent, int controlId) const {
  if (find(parent) == nullptr) return false;
  auto* box = dynamic_cast<wxCheckBox*>(windowOf(parent)->FindWindow(controlId));
  return box != nullptr && box->GetValue();
}

void WxFrameWindows::setControlEnabled(WindowId parent, int controlId, bool enabled) {
  if (find(parent) == nullptr) return;
  if (wxWindow* control = windowOf(parent)->FindWindow(controlId)) control->Enable(enabled);
}

void WxFrameWindows::setControlToolTip(WindowId parent, int controlId, const std::string& text) {
  if (find(parent) == nullptr) return;
  if (wxWindow* control = windowOf(parent)->FindWindow(controlId)) control->SetToolTip(platform::toWx(text));
}

void WxFrameWindows::moveControl(WindowId parent, int controlId, const EdgeRect& rect) {
  if (find(parent) == nullptr) return;
  if (wxWindow* control = windowOf(parent)->FindWindow(controlId))
    control->SetSize(rect.left, rect.top, rect.width(), rect.height());
}

// --- input

int WxFrameWindows::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (isMouseEvent(type)) return onMouse(static_cast<wxMouseEvent&>(event));
  if (type == wxEVT_ENTER_WINDOW && !gesture_.running()) {
    // The pointer shows a frame's sizing as it comes into what the frame holds, before it moves
    // there (the desktop may tell of no move until the next one).
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (object != nullptr) {
      PointerTarget target;
      placeInFrame(object, static_cast<wxMouseEvent&>(event).GetPosition(), target);
      gesture_.entered(target);
      placeAgainWhenIdle(object);
    }
    return Event_Skip;
  }
  if (type == wxEVT_LEAVE_WINDOW) {
    auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
    const Record* frame = object != nullptr ? find(frameAround(object)) : nullptr;
    if (frame != nullptr && frame->events != nullptr) frame->events->onMouseLeave();
    return Event_Skip;
  }
  if (type == wxEVT_MOUSE_CAPTURE_LOST && event.GetEventObject() == main_ && gesture_.running()) {
    gesture_.lost();
    return Event_Processed;
  }
  return Event_Skip;
}

WxFrameWindows::Record* WxFrameWindows::surfaceAt(wxWindow* window, bool& inside) {
  for (wxWindow* w = window; w != nullptr; w = w->GetParent()) {
    if (Record* r = find(idOf(w))) {
      inside = w == window;
      return r;
    }
    if (w->IsTopLevel()) break;
  }
  return nullptr;
}

WindowId WxFrameWindows::frameAround(wxWindow* window) {
  for (wxWindow* w = window; w != nullptr && !w->IsTopLevel(); w = w->GetParent()) {
    const Record* r = find(idOf(w));
    if (r != nullptr && FrameGesture::isFrame(r->kind)) return idOf(w);
  }
  return 0;
}

int WxFrameWindows::onMouse(wxMouseEvent& event) {
  const PointerEvent pointer = pointerOf(event);
  if (gesture_.running()) {
    gesture_.during(pointer);
    return Event_Processed;
  }
  auto* object = dynamic_cast<wxWindow*>(event.GetEventObject());
  PointerTarget target;
  const Record* r = object != nullptr ? surfaceAt(object, target.inside) : nullptr;
  if (r == nullptr) return Event_Skip;
  target.surface = idOf(r->window);
  if (pointer.type == PointerEvent::Type::Down) target.frame = frameAround(object);
  if (pointer.type == PointerEvent::Type::Move) placeInFrame(object, event.GetPosition(), target);
  return gesture_.pointer(pointer, target) ? Event_Processed : Event_Skip;
}

void WxFrameWindows::placeInFrame(wxWindow* window, wxPoint at, PointerTarget& target) {
  target.frame = frameAround(window);
  target.window = idOf(window);
  // From the windows' places the toolkit keeps: the screen's coordinates would ask the X server,
  // for every move.
  for (wxWindow* w = window; w != nullptr && idOf(w) != target.frame; w = w->GetParent()) at += w->GetPosition();
  target.inFrame = pointOf(at);
}

void WxFrameWindows::placeAgainWhenIdle(wxWindow* window) {
  entered_ = window;
  if (placeQueued_) return;
  placeQueued_ = true;
  main_->CallAfter([this, alive = std::weak_ptr<int>(token_)] {
    if (alive.expired()) return;
    placeQueued_ = false;
    wxWindow* window = entered_;
    if (window == nullptr || gesture_.running()) return;
    // One question to the X server per crossing, in the frame's coordinates a press is sized by.
    const wxPoint screen = wxGetMousePosition();
    if (!window->GetScreenRect().Contains(screen)) return;
    PointerTarget target;
    placeInFrame(window, window->ScreenToClient(screen), target);
    if (target.frame != 0) target.inFrame = screenToClient(target.frame, pointOf(screen));
    gesture_.entered(target);
  });
}

std::optional<GestureSide::Window> WxFrameWindows::window(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr) return std::nullopt;
  return GestureSide::Window{r->kind, r->events, r->sizingBorder};
}

bool WxFrameWindows::onCaption(WindowId window, skin::Point p) const {
  const skin::Instance* instance = skinForm() != nullptr ? skinForm()->engine().instanceOf(window) : nullptr;
  return instance != nullptr && instance->isCaption(p);
}

void WxFrameWindows::holdMouse(bool hold) {
  if (main_ == nullptr || main_->HasCapture() == hold) return;
  if (hold)
    main_->CaptureMouse();
  else
    main_->ReleaseMouse();
}

void WxFrameWindows::showPointer(WindowId window, WindowCursor shape) { setCursor(window, shape); }

}  // namespace kestrane
